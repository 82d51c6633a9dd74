/*
 * Sets a finished picture in a larger frame and numbers its axes. axes_of gives the geometry of a
 * view's panels; with_numbered_axes settles the tick steps, sizes the margins by the longest
 * numbers, copies the picture in and draws round and over it. ticks and tick_text serve both the
 * measuring and the drawing, so the margins fit what is written. Inside the picture only pixels of
 * index 0, the paper, are painted.
 */
#include "app/commands/numbered_axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/commands/view_table.h"
#include "graphs/view_frame.h"
#include "platform/pc/fonts.h"

namespace calculo {

namespace {

constexpr int kGlyph = 8;
constexpr int kTick = 3;
constexpr int kAxisTick = 2;

// The step sets the decimals: 0.5 has a log10 of -0.30, floor -1, so one decimal, while steps of 1
// or more get none. The 1e-9 keeps a power of ten such as 0.001 from gaining a decimal when its
// logarithm comes out a hair low.
std::string tick_text(double value, double step) {
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  const std::string shown = text;
  // Text made only of minus signs, zeros and points is a zero, shown bare instead of as 0.0 or -0.
  return shown.find_first_not_of("-0.") == std::string::npos ? "0" : shown;
}

// The multiples k of step whose pixel origin ± k·step·scale lies in [low, high].
std::vector<long long> ticks(double origin, double per, double low, double high, bool down) {
  std::vector<long long> found;
  // Rows grow downwards while values grow upwards, so the highest pixel gives the lowest k. With
  // origin 100, per 40 and rows 0 to 199, first is -2.475 and last 2.5, so k runs from -2 to 2.
  const double first = down ? (origin - high) / per : (low - origin) / per;
  const double last = down ? (origin - low) / per : (high - origin) / per;
  // The 1e-9 keeps a tick that lies exactly on an edge when the division rounds the wrong way.
  for (long long k = static_cast<long long>(std::ceil(first - 1e-9));
       k <= static_cast<long long>(std::floor(last + 1e-9)); ++k) {
    found.push_back(k);
  }
  return found;
}

}  // namespace

platform::HandoutAxes axes_of(PictureView view, int scale) {
  platform::HandoutAxes axes{static_cast<double>(scale), kOriginColumn, 0, {}};
  for (const ViewPanel& panel : view_row(view).panels) {
    axes.panels[axes.panel_count++] = {panel.origin_row, panel.top, panel.bottom, panel.x_axis_left,
                                       panel.x_axis_right};
  }
  return axes;
}

FramedPicture with_numbered_axes(const platform::HandoutAxes& axes, const std::uint8_t* picture, int height,
                                 std::uint8_t grid_colour) {
  constexpr int kWidth = platform::kScreenWidth;
  const double per = axes.scale;
  // The X axis's numbers need room for their width, as on paper.
  double x_step = platform::axis_tick_step(axes.scale, 1, 0);
  // A wider step can change the numbers and so their length, hence step and text are tried
  // together until they fit. Four characters, as in -2.5, need 4 * 8 + 8 = 40 pixels between
  // ticks, the last 8 being the gap.
  for (;;) {
    std::size_t widest = 0;
    for (const long long k : ticks(axes.origin_column, x_step * per, 0, kWidth - 1, false)) {
      widest = std::max(widest, tick_text(static_cast<double>(k) * x_step, x_step).size());
    }
    if (x_step * per >= static_cast<double>(widest * kGlyph + kGlyph) || x_step > 1e12) break;
    x_step = platform::axis_tick_step(axes.scale, 1, x_step * per * 1.01);
  }
  // Numbers on the Y axis stack by height, so a spacing of 12 pixels is asked for whatever their
  // length.
  const double y_step = platform::axis_tick_step(axes.scale, 1, kGlyph * 1.5);
  std::size_t y_chars = 1, x_chars = 1;
  for (int at = 0; at < axes.panel_count; ++at) {
    const platform::HandoutPanel& panel = axes.panels[at];
    for (const long long k : ticks(panel.origin_row, y_step * per, panel.top, panel.bottom, true)) {
      y_chars = std::max(y_chars, tick_text(static_cast<double>(k) * y_step, y_step).size());
    }
  }
  for (const long long k : ticks(axes.origin_column, x_step * per, 0, kWidth - 1, false)) {
    x_chars = std::max(x_chars, tick_text(static_cast<double>(k) * x_step, x_step).size());
  }
  const int half_x = static_cast<int>(x_chars) * kGlyph / 2 + 1;
  // Three characters give 24 + 3 + 3 = 30 columns: one to spare, the text, two blank and the tick.
  // half_x matters when the first X number, centred on its tick, overhangs further.
  const int left = std::max(static_cast<int>(y_chars) * kGlyph + kTick + 3, half_x);
  const int top = kGlyph / 2 + 1, right = half_x, bottom = kTick + 2 + kGlyph + 2;
  FramedPicture framed;
  framed.width = left + kWidth + right;
  framed.height = top + height + bottom;
  framed.indices.assign(static_cast<std::size_t>(framed.width) * framed.height, 0);
  const auto put = [&](int x, int y, std::uint8_t colour) {
    if (x >= 0 && y >= 0 && x < framed.width && y < framed.height) {
      framed.indices[static_cast<std::size_t>(y) * framed.width + x] = colour;
    }
  };
  const auto paper = [&](int x, int y) { return framed.indices[static_cast<std::size_t>(y) * framed.width + x] == 0; };
  const auto text_at = [&](int x, int y, const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
      const std::uint8_t* glyph = platform::kFont8x8[static_cast<unsigned char>(text[at])];
      for (int row = 0; row < kGlyph; ++row) {
        for (int column = 0; column < kGlyph; ++column) {
          if (glyph[row] & (0x80 >> column)) put(x + static_cast<int>(at) * kGlyph + column, y + row, kDarkGrey);
        }
      }
    }
  };
  for (int y = 0; y < height; ++y) {
    std::copy(picture + static_cast<std::size_t>(y) * kWidth, picture + static_cast<std::size_t>(y + 1) * kWidth,
              framed.indices.begin() + static_cast<std::ptrdiff_t>((top + y) * framed.width + left));
  }
  const auto x_column = [&](long long k) {
    return static_cast<int>(std::lround(axes.origin_column + static_cast<double>(k) * x_step * per));
  };
  const auto y_row = [&](const platform::HandoutPanel& panel, long long k) {
    return static_cast<int>(std::lround(panel.origin_row - static_cast<double>(k) * y_step * per));
  };
  const std::vector<long long> x_ticks = ticks(axes.origin_column, x_step * per, 0, kWidth - 1, false);
  for (int at = 0; at < axes.panel_count; ++at) {
    const platform::HandoutPanel& panel = axes.panels[at];
    const std::vector<long long> y_ticks = ticks(panel.origin_row, y_step * per, panel.top, panel.bottom, true);
    // Index 0 can mean no grid because it is the paper itself. Vertical lines cover only the
    // panel's own rows, horizontal ones the full width.
    if (grid_colour != 0) {
      for (const long long k : x_ticks) {
        for (int y = panel.top; y <= std::min(panel.bottom, height - 1); ++y) {
          if (paper(left + x_column(k), top + y)) put(left + x_column(k), top + y, grid_colour);
        }
      }
      for (const long long k : y_ticks) {
        for (int x = 0; x < kWidth; ++x) {
          if (paper(left + x, top + y_row(panel, k))) put(left + x, top + y_row(panel, k), grid_colour);
        }
      }
    }
    for (const long long k : y_ticks) {
      const int row = top + y_row(panel, k);
      for (int step = 1; step <= kTick; ++step) put(left - step, row, kDarkGrey);
      for (int step = -kAxisTick; step <= kAxisTick; ++step) {
        if (paper(left + axes.origin_column + step, row)) put(left + axes.origin_column + step, row, kDarkGrey);
      }
      const std::string text = tick_text(static_cast<double>(k) * y_step, y_step);
      text_at(left - kTick - 2 - static_cast<int>(text.size()) * kGlyph, row - kGlyph / 2, text);
    }
    for (const long long k : x_ticks) {
      const int column = x_column(k);
      // A panel's X axis may be shorter than the picture: ticks beyond its ends are left out,
      // though their numbers still stand below.
      if (column < panel.x_axis_left || column > panel.x_axis_right) continue;
      for (int step = -kAxisTick; step <= kAxisTick; ++step) {
        if (paper(left + column, top + panel.origin_row + step))
          put(left + column, top + panel.origin_row + step, kDarkGrey);
      }
    }
  }
  // The panels share one row of X numbers, so it is drawn once, after them all.
  for (const long long k : x_ticks) {
    const int column = left + x_column(k);
    for (int step = 0; step < kTick; ++step) put(column, top + height + step, kDarkGrey);
    const std::string text = tick_text(static_cast<double>(k) * x_step, x_step);
    text_at(column - static_cast<int>(text.size()) * kGlyph / 2, top + height + kTick + 2, text);
  }
  return framed;
}

}  // namespace calculo
