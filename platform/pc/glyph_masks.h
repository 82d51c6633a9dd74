// Each font row's 8 pixels as a mask of 8 bytes, 0xFF where the glyph has a
// dot, in the order the pixels lie in memory: a row of a glyph is drawn in
// any colours, over anything, with one AND and one OR of 8 bytes.
#pragma once

#include <bit>
#include <cstdint>

namespace platform {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

struct GlyphRowMasks {
  std::uint64_t masks[256];
};

constexpr GlyphRowMasks make_glyph_row_masks() {
  GlyphRowMasks rows{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int column = 0; column < 8; ++column) {
      const int byte = std::endian::native == std::endian::little ? column : 7 - column;
      if (bits & (0x80 >> column)) rows.masks[bits] |= std::uint64_t{0xFF} << (8 * byte);
    }
  }
  return rows;
}

inline constexpr GlyphRowMasks kGlyphRowMasks = make_glyph_row_masks();

// The same rows white (15) on black, ready to copy: the console's cells
// over the graphics, where every readout puts them.
struct GlyphRowsWhiteOnBlack {
  std::uint64_t rows[256];
};

constexpr GlyphRowsWhiteOnBlack make_white_on_black_rows() {
  GlyphRowsWhiteOnBlack white{};
  for (int bits = 0; bits < 256; ++bits) white.rows[bits] = kGlyphRowMasks.masks[bits] & (kEveryByte * 15);
  return white;
}

inline constexpr GlyphRowsWhiteOnBlack kWhiteOnBlackRows = make_white_on_black_rows();

// The 8 pixels of a font row: the colour where the glyph has a dot, the
// background elsewhere, each given in every byte (kEveryByte * colour).
constexpr std::uint64_t glyph_row(std::uint8_t bits, std::uint64_t colour_bytes, std::uint64_t background_bytes) {
  const std::uint64_t mask = kGlyphRowMasks.masks[bits];
  return (colour_bytes & mask) | (background_bytes & ~mask);
}

}  // namespace platform
