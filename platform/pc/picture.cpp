#include "platform/pc/picture.h"

#include <cstring>

#include "platform/pc/model.h"
#include "platform/pc/fonts.h"

namespace platform {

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
      for (int line = 0; line < kCellHeight; ++line) {
        std::uint8_t* out = indices + (row * kCellHeight + line) * kScreenWidth + column * kCellWidth;
        const unsigned bits = glyph[line];
        for (int bit = 0; bit < kCellWidth; ++bit) {
          out[bit] = (bits & (0x80u >> bit)) ? cell.foreground : cell.background;
        }
      }
    }
  }
  return kTextPictureHeight;
}

}  // namespace platform
