// The window's pixels: palette colours and the text cursor.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/console.h"
#include "platform/display_model.h"
#include "platform/window_picture.h"

namespace {

using platform::model;

constexpr int kPitch = 700;  // wider than a row, as a texture's pitch may be

class WindowPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_console();
    pc::textcolor(14);
    pc::textbackground(1);
    pc::clrscr();
  }
  int paint(bool cursor_on) { return platform::paint_window_picture(pixels.data(), kPitch, cursor_on); }
  std::uint32_t at(int x, int y) const { return pixels[y * kPitch + x]; }
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kPitch * 480, 0);
};

TEST_F(WindowPictureTest, PaletteColoursAreOpaqueRgb) {
  EXPECT_EQ(platform::argb_of(0), 0xFF000000u);
  EXPECT_EQ(platform::argb_of(1), 0xFF0000AAu);
  EXPECT_EQ(platform::argb_of(6), 0xFFAA5500u);
  EXPECT_EQ(platform::argb_of(8), 0xFF555555u);
  EXPECT_EQ(platform::argb_of(15), 0xFFFFFFFFu);
}

TEST_F(WindowPictureTest, CursorIsAnUnderlineInTheCellsForegroundOnlyWhenOn) {
  pc::gotoxy(3, 2);
  model().cells[1][2].foreground = 12;
  const int left = 2 * 8;
  const int top = 1 * 16;
  EXPECT_EQ(paint(false), 400);
  for (int line = 0; line < 16; ++line) EXPECT_EQ(at(left, top + line), platform::argb_of(1)) << line;

  EXPECT_EQ(paint(true), 400);
  for (int line = 0; line < 16; ++line) {
    const bool underline = line >= platform::kCursorFirstLine && line <= platform::kCursorLastLine;
    for (int x = left; x < left + 8; ++x) {
      EXPECT_EQ(at(x, top + line), platform::argb_of(underline ? 12 : 1)) << x << "," << line;
    }
  }
  // Neighbouring cells are untouched.
  EXPECT_EQ(at(left - 1, top + platform::kCursorFirstLine), platform::argb_of(1));
  EXPECT_EQ(at(left + 8, top + platform::kCursorFirstLine), platform::argb_of(1));
}

TEST_F(WindowPictureTest, GraphicsModeShowsTheFramebufferWithoutCursor) {
  model().graphics_mode = true;
  std::fill(&model().pixels[0][0], &model().pixels[0][0] + 640 * 480, std::uint8_t{0});
  model().pixels[479][639] = 8;
  model().pixels[13][0] = 15;
  pc::gotoxy(1, 1);
  EXPECT_EQ(paint(true), 480);
  EXPECT_EQ(at(639, 479), platform::argb_of(8));
  EXPECT_EQ(at(0, 13), platform::argb_of(15));
  EXPECT_EQ(at(0, 14), platform::argb_of(0));  // no cursor under (1, 1)
}

}  // namespace
