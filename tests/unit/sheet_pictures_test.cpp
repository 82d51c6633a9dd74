// The pictures of a worksheet: without marks (the curves on the frame, each
// in one colour, and nothing else), blank axes, the key's exact marks drawn
// from curves kept from the students' picture exactly as when drawn anew,
// each view and scale with its own frame whatever was drawn before, and
// line patterns that leave the glyphs alone.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "app/commands/line_patterns.h"
#include "app/commands/view_picture.h"
#include "platform/pc/model.h"

namespace {

using calculo::DrawnCurves;
using calculo::Marks;
using calculo::PictureView;

constexpr int kSize = platform::kScreenWidth * platform::kScreenHeight;

std::vector<std::uint8_t> drawn(PictureView view, const std::array<float, 6>& c, int scale, Marks marks,
                                DrawnCurves* curves = nullptr) {
  int height = 0;
  const std::uint8_t* picture =
      calculo::draw_view_picture(view, c, static_cast<std::int16_t>(scale), true, &height, marks, nullptr, curves);
  EXPECT_NE(picture, nullptr);
  EXPECT_EQ(height, platform::kScreenHeight);
  return picture ? std::vector<std::uint8_t>(picture, picture + kSize) : std::vector<std::uint8_t>(kSize);
}

const std::array<float, 6> kCubic = {0, 0, 1, 0, -3, 0};
const std::array<float, 6> kQuartic = {0, 1, 0, -5, 0, 4};
const std::array<float, 6> kDoubleRoots = {0, 1, -4, 4, 0, 0};  // x²(x − 2)²: a fan of tangents
// A critical line through the inflections' legend at scale 40.
const std::array<float, 6> kLowMinimum = {0, 0, 0, 1, 0, -5.05f};

TEST(SheetPictures, WithoutMarksTheCurvesLieOnTheBlankAxesInOneColour) {
  for (const PictureView view : {PictureView::function, PictureView::derivative, PictureView::both}) {
    for (const auto& c : {kCubic, kQuartic, kDoubleRoots}) {
      const std::vector<std::uint8_t> blank = drawn(view, c, 50, Marks::blank);
      const std::vector<std::uint8_t> none = drawn(view, c, 50, Marks::none);
      const std::vector<std::uint8_t> program = drawn(view, c, 50, Marks::program);
      int curve = 0, marks = 0;
      for (int at = 0; at < kSize; ++at) {
        if (none[at] != blank[at]) {
          EXPECT_EQ(none[at], 15) << static_cast<int>(view) << " at " << at;
          ++curve;
        }
        // What the program marks (tangents, lines, labels) and the blank
        // axes lack.
        marks += blank[at] == 0 && program[at] != 0 && program[at] != 15 && none[at] == 0;
      }
      EXPECT_GT(curve, 200) << static_cast<int>(view);
      EXPECT_GT(marks, 20) << static_cast<int>(view);
      // The legend's corner is empty: it names marks (and, in option 5,
      // the colours of rising and falling).
      for (int x = 560; x < platform::kScreenWidth; ++x) EXPECT_EQ(blank[470 * platform::kScreenWidth + x], 0);
    }
  }
}

TEST(SheetPictures, TheKeysExactMarksFromKeptCurvesAreAsIfDrawnAnew) {
  for (const PictureView view : {PictureView::function, PictureView::derivative, PictureView::both}) {
    for (const auto& c : {kCubic, kQuartic, kDoubleRoots, kLowMinimum}) {
      const std::vector<std::uint8_t> fresh = drawn(view, c, 40, Marks::exact);
      DrawnCurves curves;
      drawn(view, c, 40, Marks::none, &curves);
      ASSERT_TRUE(curves.kept);
      EXPECT_EQ(drawn(view, c, 40, Marks::exact, &curves), fresh) << static_cast<int>(view);
    }
  }
}

// A sheet goes round its views and scales: each picture is the one drawn
// for its own view and scale the first time, whatever came between.
TEST(SheetPictures, EachViewAndScaleHasItsOwnFrameEveryTime) {
  struct Drawing {
    PictureView view;
    int scale;
    Marks marks;
  };
  // Scales no other test draws, so that the first round draws every frame.
  const Drawing kRound[] = {
      {PictureView::both, 37, Marks::blank},     {PictureView::both, 38, Marks::blank},
      {PictureView::function, 37, Marks::blank}, {PictureView::both, 37, Marks::exact},
      {PictureView::both, 38, Marks::exact},     {PictureView::derivative, 38, Marks::none},
  };
  // Each picture, and where its glyphs lie (what line patterns keep).
  std::vector<std::vector<std::uint8_t>> first;
  std::vector<std::vector<bool>> first_glyphs;
  for (const Drawing& d : kRound) {
    first.push_back(drawn(d.view, kCubic, d.scale, d.marks));
    first_glyphs.push_back(calculo::last_picture_glyphs());
  }
  for (std::size_t one = 0; one < first.size(); ++one) {
    for (std::size_t other = one + 1; other < first.size(); ++other)
      EXPECT_NE(first[one], first[other]) << one << other;
  }
  for (int round = 0; round < 2; ++round) {
    for (std::size_t at = 0; at < first.size(); ++at) {
      EXPECT_EQ(drawn(kRound[at].view, kCubic, kRound[at].scale, kRound[at].marks), first[at]) << at;
      EXPECT_EQ(calculo::last_picture_glyphs(), first_glyphs[at]) << at;
    }
  }
}

TEST(SheetPictures, PatternsDashTheLinesAndLeaveTheGlyphsAlone) {
  std::vector<std::uint8_t> picture(kSize, 0);
  std::vector<bool> glyphs(kSize, false);
  // A tangent's horizontal line (dashed in option 3), and a glyph's pixel
  // of its colour on it.
  for (int x = 0; x < platform::kScreenWidth; ++x) picture[100 * platform::kScreenWidth + x] = 1;
  glyphs[100 * platform::kScreenWidth + 4] = true;
  calculo::apply_line_patterns(PictureView::function, picture.data(), platform::kScreenHeight, glyphs);
  const char* dashes = calculo::line_pattern(PictureView::function, 1).dashes;
  ASSERT_NE(dashes, nullptr);
  const int period = static_cast<int>(std::strlen(dashes));
  for (int x = 0; x < platform::kScreenWidth; ++x) {
    const bool ink = picture[100 * platform::kScreenWidth + x] == 1;
    EXPECT_EQ(ink, x == 4 || dashes[x % period] == '#') << x;
  }
  // Option 5's falling function is three pixels wide.
  std::fill(picture.begin(), picture.end(), 0);
  for (int y = 50; y < 150; ++y) picture[y * platform::kScreenWidth + 200] = 14;
  calculo::apply_line_patterns(PictureView::both, picture.data(), platform::kScreenHeight, {});
  for (int y = 50; y < 150; ++y) {
    for (const int x : {199, 200, 201}) EXPECT_EQ(picture[y * platform::kScreenWidth + x], 14) << x << "," << y;
  }
}

}  // namespace
