// Straight lines, clipped exactly to the screen.
//
// A line's pixels are Bresenham's, in closed form from its first end point:
// along the major axis (x when |dx| >= |dy|) pixel k lies k steps on, and
// across it floor((2*k*minor + major) / (2*major)) steps, so both end points
// are included. The range of k that falls on the screen is solved directly
// and only those pixels are stepped through: a line costs at most one screen
// width of steps however far away its end points lie, and the pixels on the
// screen are exactly those that the whole line would light.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/text_over_graphics.h"

namespace {

using pc::Coord;
using platform::kScreenHeight;
using platform::kScreenWidth;
// pc::line makes the model ready for the line's pixels; the steps below
// write them without asking again.
using platform::model_as_it_stands;

// Wider lines need 128-bit arithmetic to find their first pixel on screen.
constexpr Coord kNarrowLength = Coord{1} << 30;
// Lines at least this many times wider than tall are drawn in row runs.
constexpr Coord kLongRun = 32;

Coord clamp_to_limit(Coord value) { return std::clamp(value, -pc::kCoordLimit, pc::kCoordLimit); }

bool on_screen(Coord x, Coord y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

template <typename Wide>
Wide floor_div(Wide numerator, Wide denominator) {  // denominator > 0
  Wide quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return quotient;
}

template <typename Wide>
Wide ceil_div(Wide numerator, Wide denominator) {  // denominator > 0
  Wide quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator > 0) ++quotient;
  return quotient;
}

// One axis of a line: where it starts, which way it goes, how many steps it
// takes, the last coordinate on screen, and the pixel offset of one unit.
struct Axis {
  Coord start;
  int direction;  // +1 or -1
  Coord length;   // >= 0
  Coord last_on_screen;
  std::ptrdiff_t stride;
};

// The steps k in [0, length] whose coordinate start + direction*k is on screen.
void steps_on_screen(const Axis& axis, Coord& first, Coord& last) {
  const Coord low = axis.direction > 0 ? -axis.start : axis.start - axis.last_on_screen;
  const Coord high = axis.direction > 0 ? axis.last_on_screen - axis.start : axis.start;
  first = std::max<Coord>(low, 0);
  last = std::min(high, axis.length);
}

// A flat line is drawn a row at a time: each row takes the steps until the
// remainder reaches wrap, as the single steps below would.
void draw_rows(std::uint8_t* pixel, int direction, std::ptrdiff_t row_step, Coord count, std::uint64_t remainder,
               std::uint64_t rise, std::uint64_t wrap, std::uint8_t color) {
  while (count > 0) {
    const std::uint64_t rises = remainder >= wrap ? 0 : (wrap - remainder + rise - 1) / rise;
    const Coord run = static_cast<Coord>(std::min<std::uint64_t>(rises + 1, static_cast<std::uint64_t>(count)));
    std::memset(direction > 0 ? pixel : pixel - (run - 1), color, static_cast<std::size_t>(run));
    count -= run;
    if (count == 0) return;
    remainder = remainder + rises * rise - wrap;
    pixel += direction * run + row_step;
  }
}

// A line with both lengths non-zero and major.length >= minor.length.
template <typename Wide>
void draw_sloped(const Axis& major, const Axis& minor, std::uint8_t color) {
  Coord first, last, minor_first, minor_last;
  steps_on_screen(major, first, last);
  steps_on_screen(minor, minor_first, minor_last);
  if (first > last || minor_first > minor_last) return;

  const Wide two_major = Wide{2} * major.length;
  const Wide two_minor = Wide{2} * minor.length;
  // The minor offset m(k) = floor((two_minor*k + major) / two_major) rises
  // with k; keep the k whose m(k) lies in [minor_first, minor_last].
  const Wide from = ceil_div<Wide>(two_major * minor_first - major.length, two_minor);
  const Wide to = floor_div<Wide>(two_major * (Wide{minor_last} + 1) - major.length - 1, two_minor);
  if (from > first) first = static_cast<Coord>(from);
  if (to < last) last = static_cast<Coord>(to);
  if (first > last) return;

  const Wide numerator = two_minor * first + major.length;
  const Coord minor_offset = static_cast<Coord>(numerator / two_major);
  auto remainder = static_cast<std::uint64_t>(numerator % two_major);
  const auto rise = static_cast<std::uint64_t>(two_minor);
  const auto wrap = static_cast<std::uint64_t>(two_major - two_minor);

  const Coord major_at = major.start + major.direction * first;
  const Coord minor_at = minor.start + minor.direction * minor_offset;
  std::uint8_t* pixel = &model_as_it_stands().pixels[0][0] + major_at * major.stride + minor_at * minor.stride;
  if (major.stride == 1 && major.length / kLongRun >= minor.length) {
    draw_rows(pixel, major.direction, minor.direction * minor.stride, last - first + 1, remainder, rise, wrap, color);
    return;
  }
  const std::ptrdiff_t major_step = major.direction * major.stride;
  const std::ptrdiff_t minor_step = minor.direction * minor.stride;
  for (Coord count = last - first + 1;;) {
    *pixel = color;
    if (--count == 0) break;
    pixel += major_step;
    if (remainder >= wrap) {
      remainder -= wrap;
      pixel += minor_step;
    } else {
      remainder += rise;
    }
  }
}

void draw_vertical(Coord x, Coord y1, Coord y2, std::uint8_t color) {
  if (x < 0 || x >= kScreenWidth) return;
  const Coord top = std::max<Coord>(std::min(y1, y2), 0);
  const Coord bottom = std::min<Coord>(std::max(y1, y2), kScreenHeight - 1);
  for (Coord y = top; y <= bottom; ++y) model_as_it_stands().pixels[y][x] = color;
}

// Every line but the shortest: clipped, then drawn by its kind.
[[gnu::noinline]] void draw_line(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color) {
  if (y1 == y2 && y1 >= 0 && y1 < kScreenHeight && x1 != pc::kNoCoord && x2 != pc::kNoCoord) {
    // Along a row, the sweeps' runs, first: clipped to the screen at once.
    const Coord left = std::max<Coord>(std::min(x1, x2), 0);
    const Coord right = std::min<Coord>(std::max(x1, x2), kScreenWidth - 1);
    if (left > right) return;
    std::memset(&model_as_it_stands().pixels[y1][left], color, static_cast<std::size_t>(right - left + 1));
    platform::mark_pixels_changed(left, y1, right, y1);
    return;
  }
  if (x1 == pc::kNoCoord || y1 == pc::kNoCoord || x2 == pc::kNoCoord || y2 == pc::kNoCoord) return;
  x1 = clamp_to_limit(x1);
  y1 = clamp_to_limit(y1);
  x2 = clamp_to_limit(x2);
  y2 = clamp_to_limit(y2);
  if (std::max(x1, x2) < 0 || std::min(x1, x2) >= kScreenWidth || std::max(y1, y2) < 0 ||
      std::min(y1, y2) >= kScreenHeight) {
    return;
  }
  if (x1 == x2) {  // the rows differ here: a row's line is drawn above
    draw_vertical(x1, y1, y2, color);
  } else {
    const Axis across{x1, x2 > x1 ? 1 : -1, x2 > x1 ? x2 - x1 : x1 - x2, kScreenWidth - 1, 1};
    const Axis down{y1, y2 > y1 ? 1 : -1, y2 > y1 ? y2 - y1 : y1 - y2, kScreenHeight - 1, kScreenWidth};
    const Axis& major = across.length >= down.length ? across : down;
    const Axis& minor = across.length >= down.length ? down : across;
    if (major.length < kNarrowLength) {
      draw_sloped<std::int64_t>(major, minor, color);
    } else {
      draw_sloped<__int128>(major, minor, color);
    }
  }
  platform::mark_pixels_changed(std::max<Coord>(std::min(x1, x2), 0), std::max<Coord>(std::min(y1, y2), 0),
                                std::min<Coord>(std::max(x1, x2), kScreenWidth - 1),
                                std::min<Coord>(std::max(y1, y2), kScreenHeight - 1));
}

}  // namespace

namespace pc {

// Small, so that the views' loops take the shortest segments inline.
void line(Coord x1, Coord y1, Coord x2, Coord y2) {
  platform::DisplayModel& m = platform::model_as_it_stands();
  if (!m.graphics_mode) return;
  // Every pixel of the line lies within its end points' rectangle.
  platform::model_for_drawing(x1, y1, x2, y2);
  const bool short_on_screen =
      on_screen(x1, y1) && on_screen(x2, y2) && x2 - x1 >= -1 && x2 - x1 <= 1 && y2 - y1 >= -1 && y2 - y1 <= 1;
  if (!short_on_screen) {
    draw_line(x1, y1, x2, y2, m.graphics_color);
    return;
  }
  // One or two pixels, the polylines' usual step: just the end points.
  m.pixels[y1][x1] = m.graphics_color;
  m.pixels[y2][x2] = m.graphics_color;
  platform::mark_pixels_changed(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

}  // namespace pc
