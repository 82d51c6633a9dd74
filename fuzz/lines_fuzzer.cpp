// Arbitrary end points, from reals of any size (non-finite ones included)
// through the truncation helper, against the clipping contract: the pixels
// on the screen are exactly those that the unclipped line lights, and a
// segment with a non-finite end point lights none.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/pc/graphics.h"
#include "platform/pc/model.h"

namespace {

using pc::Coord;
using Wide = __int128;

Wide floor_div(Wide numerator, Wide denominator) {  // denominator > 0
  Wide quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return quotient;
}

bool on_screen(Wide x, Wide y) { return x >= 0 && x < platform::kScreenWidth && y >= 0 && y < platform::kScreenHeight; }

// The unclipped line from (x1, y1): along its major axis, pixel k lies k
// steps on and floor((2*k*minor + major) / (2*major)) steps across.
void reference_line(Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t expected[480][640]) {
  const Wide dx = Wide{x2} - x1, dy = Wide{y2} - y1;
  const Wide adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  if (adx == 0 && ady == 0) {
    if (on_screen(x1, y1)) expected[y1][x1] = 1;
    return;
  }
  if (adx >= ady) {
    for (Wide column = 0; column < platform::kScreenWidth; ++column) {
      const Wide k = (column - x1) * sx;
      if (k < 0 || k > adx) continue;
      const Wide row = y1 + sy * floor_div(2 * k * ady + adx, 2 * adx);
      if (on_screen(column, row)) expected[static_cast<int>(row)][static_cast<int>(column)] = 1;
    }
  } else {
    for (Wide row = 0; row < platform::kScreenHeight; ++row) {
      const Wide k = (row - y1) * sy;
      if (k < 0 || k > ady) continue;
      const Wide column = x1 + sx * floor_div(2 * k * adx + ady, 2 * ady);
      if (on_screen(column, row)) expected[static_cast<int>(row)][static_cast<int>(column)] = 1;
    }
  }
}

std::uint8_t expected[480][640];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 * sizeof(double)) return 0;
  Coord ends[4];
  for (int index = 0; index < 4; ++index) {
    double value;
    std::memcpy(&value, data + index * sizeof value, sizeof value);
    // Small values are the interesting ones: bring some near the screen.
    if (size > 32 && (data[32] >> index) & 1) {
      std::int16_t near;
      std::memcpy(&near, data + index * sizeof value, sizeof near);
      value = near / 16.0;
    }
    ends[index] = pc::to_coord(value);
  }
  platform::reset_model();
  std::int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
  pc::setcolor(15);
  pc::line(ends[0], ends[1], ends[2], ends[3]);
  std::memset(expected, 0, sizeof expected);
  bool drawable = true;
  for (Coord end : ends) drawable = drawable && end != pc::kNoCoord;
  if (drawable) reference_line(ends[0], ends[1], ends[2], ends[3], expected);
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const bool lit = platform::model().pixels[y][x] == 15;
      if (lit != (expected[y][x] == 1)) {
        std::fprintf(stderr, "line (%lld, %lld)-(%lld, %lld): pixel (%d, %d) is %s\n", static_cast<long long>(ends[0]),
                     static_cast<long long>(ends[1]), static_cast<long long>(ends[2]), static_cast<long long>(ends[3]),
                     x, y, lit ? "lit but should not be" : "not lit but should be");
        std::abort();
      }
    }
  }
  pc::closegraph();
  return 0;
}
