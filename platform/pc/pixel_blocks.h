// Colour indices read eight at a time: a picture is mostly paper, and a
// loop over its pixels goes much faster when it steps over eight of paper
// (or eight unchanged) at once.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/pc/model.h"

namespace platform {

inline constexpr int kPixelBlock = 8;
static_assert(kScreenWidth % kPixelBlock == 0, "a row of the screen is whole blocks");

// Whether the eight indices from at are all 0, the paper.
inline bool blank_block(const std::uint8_t* at) {
  std::uint64_t eight;
  std::memcpy(&eight, at, sizeof eight);
  return eight == 0;
}

// Whether the eight indices from one are those from other.
inline bool same_block(const std::uint8_t* one, const std::uint8_t* other) {
  return std::memcmp(one, other, kPixelBlock) == 0;
}

}  // namespace platform
