#include "platform/pc/picture.h"

#include <cstring>

#include "platform/pc/fonts.h"
#include "platform/pc/model.h"

namespace platform {

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

// Each font row as 8 bytes, 0xFF where the glyph has a pixel.
struct GlyphMasks {
  std::uint8_t bytes[256][8];
};
constexpr GlyphMasks make_glyph_masks() {
  GlyphMasks masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int column = 0; column < 8; ++column) masks.bytes[bits][column] = (bits & (0x80 >> column)) ? 0xFF : 0;
  }
  return masks;
}
constexpr GlyphMasks kGlyphMasks = make_glyph_masks();

}  // namespace

int render_picture(std::uint8_t* indices) {
  const DisplayModel& m = model();
  if (m.graphics_mode) {
    std::memcpy(indices, m.pixels, sizeof m.pixels);
    return kScreenHeight;
  }
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = m.cells[row][column];
      const std::uint8_t* glyph = kFont8x16[cell.character];
      // The cell's 8 pixels of a line at once: foreground where the mask is set.
      const std::uint64_t foreground = kEveryByte * cell.foreground;
      const std::uint64_t background = kEveryByte * cell.background;
      std::uint8_t* out = indices + row * kCellHeight * kScreenWidth + column * kCellWidth;
      for (int line = 0; line < kCellHeight; ++line, out += kScreenWidth) {
        std::uint64_t mask;
        std::memcpy(&mask, kGlyphMasks.bytes[glyph[line]], sizeof mask);
        const std::uint64_t eight = (foreground & mask) | (background & ~mask);
        std::memcpy(out, &eight, sizeof eight);
      }
    }
  }
  return kTextPictureHeight;
}

}  // namespace platform
