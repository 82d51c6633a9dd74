// Exact marks: over a table of polynomials and every view, one label per
// point inside the picture, centred on the column of its x, and no label
// over another, over the legend or over an axis title.
#include "app/commands/exact_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/commands/polynomial_points.h"
#include "app/commands/view_picture.h"
#include "platform/pc/model.h"

namespace {

using calculo::Marks;
using calculo::PictureView;
using calculo::PointKind;

constexpr int kWidth = platform::kScreenWidth, kHeight = platform::kScreenHeight;

// The columns of the points each view labels, and the rows where they are
// drawn (the curve's height, or the axis for a label that sits there).
struct Expected {
  int column;
  long double row;
};

std::vector<Expected> labelled_points(PictureView view, const std::array<float, 6>& c, int scale) {
  const calculo::PolynomialPoints points = calculo::polynomial_points(c);
  auto column = [&](long double x) { return static_cast<int>(std::floor(320 + scale * x)); };
  auto slope = [&](long double x) {
    return (((5.0L * c[0] * x + 4.0L * c[1]) * x + 3.0L * c[2]) * x + 2.0L * c[3]) * x + c[4];
  };
  std::vector<Expected> expected;
  switch (view) {
    case PictureView::function:
      for (const auto& p : points.zeros) expected.push_back({column(p.x), 250});
      for (const auto& p : points.critical) expected.push_back({column(p.x), 250 - scale * p.value});
      for (const auto& p : points.second_zeros) {
        if (p.kind == PointKind::inflection) expected.push_back({column(p.x), 250 - scale * p.value});
      }
      break;
    case PictureView::derivative:
      for (const auto& p : points.critical) expected.push_back({column(p.x), 250});
      for (const auto& p : points.second_zeros) expected.push_back({column(p.x), 250 - scale * slope(p.x)});
      break;
    case PictureView::both:
      for (const auto& p : points.zeros) expected.push_back({column(p.x), 120});
      for (const auto& p : points.critical) {
        if (p.kind != PointKind::no_extremum) expected.push_back({column(p.x), 120});
      }
      for (const auto& p : points.second_zeros) {
        if (p.kind == PointKind::inflection) expected.push_back({column(p.x), 360});
      }
      break;
    case PictureView::information: break;
  }
  std::vector<Expected> inside;
  for (const Expected& e : expected) {
    if (e.column >= 0 && e.column < kWidth && e.row >= 0 && e.row < kHeight) inside.push_back(e);
  }
  return inside;
}

// The frame's texts and legend: its pixels off the axis lines.
bool on_axis(PictureView view, int x, int y) {
  if (x == 320) return true;
  if (view == PictureView::both) return (y == 120 || y == 360) && x >= 170 && x <= 470;
  return y == 250;
}

TEST(ExactMarks, OneLabelPerPointAtItsColumnOverNoOtherTextOrLegend) {
  const std::vector<std::pair<const char*, std::array<float, 6>>> polynomials = {
      {"x^3 - 3x", {0, 0, 1, 0, -3, 0}},
      {"x^4 - 5x^2 + 4", {0, 1, 0, -5, 0, 4}},
      {"x^3", {0, 0, 1, 0, 0, 0}},
      {"x^4", {0, 1, 0, 0, 0, 0}},
      {"(x - 1)^2 (x + 2)", {0, 0, 1, 0, -3, 2}},
      {"x^5 - 5x^3 + 4x", {1, 0, -5, 0, 4, 0}},
  };
  for (const PictureView view : {PictureView::function, PictureView::derivative, PictureView::both}) {
    int height = 0;
    const std::uint8_t* drawn = calculo::draw_view_picture(view, calculo::kFrameOnly, 50, true, &height);
    ASSERT_NE(drawn, nullptr);
    const std::vector<std::uint8_t> frame(drawn, drawn + kWidth * kHeight);
    for (const auto& [name, coefficients] : polynomials) {
      const std::string what = std::string(name) + ", view " + std::to_string(static_cast<int>(view));
      calculo::ExactMarks marks;
      ASSERT_NE(calculo::draw_view_picture(view, coefficients, 50, true, &height, Marks::exact, &marks), nullptr);
      for (const std::string& line : marks.key) EXPECT_EQ(line.find("sin rótulo"), std::string::npos) << what << line;
      const std::vector<Expected> points = labelled_points(view, coefficients, 50);
      EXPECT_EQ(marks.labels.size(), points.size()) << what;
      // Each point has a label centred on its column; no label serves two.
      std::vector<bool> used(marks.labels.size());
      for (const Expected& point : points) {
        bool found = false;
        for (std::size_t at = 0; at < marks.labels.size() && !found; ++at) {
          const calculo::MarkLabel& label = marks.labels[at];
          const int centre = (label.left + label.right + 1) / 2;
          if (!used[at] && std::abs(centre - point.column) <= 1) used[at] = found = true;
        }
        EXPECT_TRUE(found) << what << ": no label at column " << point.column;
      }
      for (std::size_t one = 0; one < marks.labels.size(); ++one) {
        const calculo::MarkLabel& a = marks.labels[one];
        EXPECT_GE(a.left, 0) << what;
        EXPECT_LT(a.right, kWidth) << what;
        for (std::size_t other = one + 1; other < marks.labels.size(); ++other) {
          const calculo::MarkLabel& b = marks.labels[other];
          const bool apart = a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
          EXPECT_TRUE(apart) << what << ": \"" << a.text << "\" over \"" << b.text << "\"";
        }
        for (int y = a.top; y <= a.bottom; ++y) {
          for (int x = a.left; x <= a.right; ++x) {
            if (frame[y * kWidth + x] != 0 && !on_axis(view, x, y)) {
              ADD_FAILURE() << what << ": \"" << a.text << "\" covers the frame at " << x << ", " << y;
              y = a.bottom, x = a.right;
            }
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

// The exact view keeps the program's frame, legend and curves: wherever
// the program's picture shows its frame or a curve, the exact one shows
// the same, but under a label.
TEST(ExactMarks, TheFrameLegendAndCurvesAreTheProgramsOwn) {
  const std::array<float, 6> cubic = {0, 0, 1, 0, -3, 0};
  for (const PictureView view : {PictureView::function, PictureView::derivative, PictureView::both}) {
    int height = 0;
    const std::uint8_t* drawn = calculo::draw_view_picture(view, calculo::kFrameOnly, 50, true, &height);
    const std::vector<std::uint8_t> frame(drawn, drawn + kWidth * kHeight);
    drawn = calculo::draw_view_picture(view, cubic, 50, true, &height);
    const std::vector<std::uint8_t> program(drawn, drawn + kWidth * kHeight);
    calculo::ExactMarks marks;
    drawn = calculo::draw_view_picture(view, cubic, 50, true, &height, Marks::exact, &marks);
    const std::vector<std::uint8_t> exact(drawn, drawn + kWidth * kHeight);
    ASSERT_TRUE(marks.key.empty()) << marks.key.front();
    auto under_label = [&](int x, int y) {
      for (const calculo::MarkLabel& label : marks.labels) {
        if (x >= label.left - 1 && x <= label.right + 1 && y >= label.top - 1 && y <= label.bottom + 1) return true;
      }
      return false;
    };
    const std::vector<int> curves = view == PictureView::both ? std::vector<int>{15, 14, 11, 12} : std::vector<int>{15};
    int differing = 0, compared = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int p = y * kWidth + x;
        const bool shows_frame = frame[p] != 0 && program[p] == frame[p];
        const bool shows_curve = std::find(curves.begin(), curves.end(), program[p]) != curves.end();
        if (!(shows_frame || shows_curve) || under_label(x, y)) continue;
        ++compared;
        differing += exact[p] != program[p];
      }
    }
    EXPECT_GT(compared, 1000) << static_cast<int>(view);
    EXPECT_EQ(differing, 0) << static_cast<int>(view);
  }
}

}  // namespace

namespace {

// A point outside the picture is listed in the key, and gets no label and
// no mark: (x - 8)^2 - 1 crosses at 7 and 9 and has its minimum at 8,
// beyond the right edge at scale 50, though the minimum's line, at the
// height -1, would cross the picture.
TEST(ExactMarks, WhatLiesOutsideIsListedNotDrawn) {
  const std::array<float, 6> beyond = {0, 0, 0, 1, -16, 63};
  int height = 0;
  calculo::ExactMarks marks;
  const std::uint8_t* drawn =
      calculo::draw_view_picture(PictureView::function, beyond, 50, true, &height, Marks::exact, &marks);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(marks.key, (std::vector<std::string>{"fuera del dibujo: 7.00", "fuera del dibujo: 9.00",
                                                 "fuera del dibujo: (8.00, -1.00)"}));
  EXPECT_TRUE(marks.labels.empty());
  int mark_pixels = 0;  // of the tangents and the critical lines, above the legend
  for (int y = 0; y < 440; ++y) {
    for (int x = 0; x < kWidth; ++x) mark_pixels += drawn[y * kWidth + x] == 1 || drawn[y * kWidth + x] == 4;
  }
  EXPECT_EQ(mark_pixels, 0);
}

}  // namespace

namespace {

// Beyond six significant digits a label's number is written in scientific
// notation: x + 1e30 crosses at -1e30, which took 34 characters; a value
// that is not 0 is not written as 0.00.
TEST(ExactMarks, LongNumbersInScientificNotation) {
  const struct {
    std::array<float, 6> coefficients;
    std::vector<std::string> key;
  } kCases[] = {
      {{0, 0, 0, 0, 1, 1e30f}, {"fuera del dibujo: -1e+30"}},
      {{0, 0, 0, 0, 1e-30f, -1}, {"fuera del dibujo: 1e+30"}},
      {{0, 0, 0, 1, -2000000, 0}, {"fuera del dibujo: 2e+06", "fuera del dibujo: (1e+06, -1e+12)"}},
      {{0, 0, 0, 1, -16, 63}, {"fuera del dibujo: 7.00", "fuera del dibujo: 9.00", "fuera del dibujo: (8.00, -1.00)"}},
  };
  for (const auto& c : kCases) {
    int height = 0;
    calculo::ExactMarks marks;
    ASSERT_NE(
        calculo::draw_view_picture(PictureView::function, c.coefficients, 50, true, &height, Marks::exact, &marks),
        nullptr);
    EXPECT_EQ(marks.key, c.key);
  }
}

}  // namespace
