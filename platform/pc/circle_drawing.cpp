// Circle outlines, clipped to the screen.
//
// The outline is the midpoint circle's, in closed form: in the octant from
// the top, at column offset x the outline lies y rows up, y the largest with
// x^2 + y^2 - y < r^2, which is what the midpoint decision picks step by
// step. The other seven octants are its mirror images. Each octant is walked
// only over the offsets whose column (or row) is on screen, so a huge circle
// costs no more than a screen's width of steps per octant.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/text_over_graphics.h"

namespace {

using pc::Coord;
using platform::kScreenHeight;
using platform::kScreenWidth;

std::uint64_t square_root(std::uint64_t value) {  // floor of the square root
  auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(value)));
  using Wide = unsigned __int128;
  while (static_cast<Wide>(root) * root > value) --root;
  while (static_cast<Wide>(root + 1) * (root + 1) <= value) ++root;
  return root;
}

// Rows above the centre at column offset x, 0 <= x <= radius.
Coord outline_height(Coord radius, Coord x) {
  const auto span = static_cast<std::uint64_t>(radius * radius - x * x);
  return static_cast<Coord>((square_root(4 * span) + 1) / 2);
}

// The last column offset of the octant from the top, where x <= y still holds.
Coord octant_end(Coord radius) {
  auto x = static_cast<Coord>(static_cast<long double>(radius) * 0.70710678118654752440L);
  while (x + 1 <= radius && x + 1 <= outline_height(radius, x + 1)) ++x;
  while (x > 0 && x > outline_height(radius, x)) --x;
  return x;
}

// One mirror image of the octant: offset x runs along the walking axis
// (walk_start + walk_direction*x), the outline height across it.
struct Mirror {
  bool walks_columns;
  int walk_direction;
  int height_direction;
};

constexpr Mirror kMirrors[8] = {
    {true, 1, -1},  {true, -1, -1},  {true, 1, 1},  {true, -1, 1},
    {false, 1, -1}, {false, -1, -1}, {false, 1, 1}, {false, -1, 1},
};

void draw_mirror(const Mirror& mirror, Coord cx, Coord cy, Coord radius, Coord end, std::uint8_t color) {
  const Coord walk_start = mirror.walks_columns ? cx : cy;
  const Coord height_start = mirror.walks_columns ? cy : cx;
  const Coord walk_limit = (mirror.walks_columns ? kScreenWidth : kScreenHeight) - 1;
  const Coord height_limit = (mirror.walks_columns ? kScreenHeight : kScreenWidth) - 1;
  const Coord low = mirror.walk_direction > 0 ? -walk_start : walk_start - walk_limit;
  const Coord high = mirror.walk_direction > 0 ? walk_limit - walk_start : walk_start;
  const Coord first = std::max<Coord>(low, 0);
  const Coord last = std::min(high, end);
  for (Coord x = first; x <= last; ++x) {
    const Coord across = height_start + mirror.height_direction * outline_height(radius, x);
    if (across < 0 || across > height_limit) continue;
    const Coord along = walk_start + mirror.walk_direction * x;
    if (mirror.walks_columns) {
      platform::model().pixels[across][along] = color;
    } else {
      platform::model().pixels[along][across] = color;
    }
  }
}

}  // namespace

namespace pc {

void circle(Coord x, Coord y, int radius) {
  platform::DisplayModel& m = platform::model();
  if (!m.graphics_mode || radius < 0 || x == kNoCoord || y == kNoCoord) return;
  const Coord cx = std::clamp(x, -kCoordLimit, kCoordLimit);
  const Coord cy = std::clamp(y, -kCoordLimit, kCoordLimit);
  const Coord r = radius;
  if (cx + r < 0 || cx - r >= kScreenWidth || cy + r < 0 || cy - r >= kScreenHeight) return;
  const Coord end = octant_end(r);
  for (const Mirror& mirror : kMirrors) draw_mirror(mirror, cx, cy, r, end, m.graphics_color);
  platform::mark_pixels_changed(std::max<Coord>(cx - r, 0), std::max<Coord>(cy - r, 0),
                                std::min<Coord>(cx + r, kScreenWidth - 1), std::min<Coord>(cy + r, kScreenHeight - 1));
}

}  // namespace pc
