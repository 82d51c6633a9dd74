// A rectangle of pixels, inclusive, in the wide coordinates of the
// drawings: the one place its union and intersection are written.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

struct PixelBox {
  std::int64_t left, top, right, bottom;

  // No pixel at all: it meets nothing, and joined to a box is that box.
  static constexpr PixelBox none() {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    return {kMost, kMost, kLeast, kLeast};
  }
  // The box between two corners, in either order.
  static constexpr PixelBox spanning(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  }

  constexpr bool empty() const { return left > right || top > bottom; }
  constexpr bool meets(const PixelBox& other) const {
    return left <= other.right && right >= other.left && top <= other.bottom && bottom >= other.top;
  }
  constexpr PixelBox joined(const PixelBox& other) const {
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
};

}  // namespace platform
