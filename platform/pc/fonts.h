// Glyphs converted at build time from Debian's console fonts, in CP437
// order; each byte is one row, the most significant bit leftmost.
#pragma once

#include <cstdint>

namespace platform {
extern const std::uint8_t kFont8x16[256][16];  // text cells
extern const std::uint8_t kFont8x8[256][8];    // outtextxy
}  // namespace platform
