#include "platform/pc/picture.h"

#include <cstring>

#include "platform/pc/fonts.h"
#include "platform/pc/glyph_masks.h"
#include "platform/pc/model.h"

namespace platform {

static_assert(kTextBandCapacity == kCellHeight * kScreenWidth);

void render_text_band(int cell_row, std::uint8_t* indices) {
  const DisplayModel& m = model();
  for (int column = 0; column < kTextColumns; ++column) {
    // The cell read once, before the writes: the compiler cannot tell that
    // they leave it as it was.
    const TextCell cell = m.cells[cell_row][column];
    const std::uint8_t* glyph = kFont8x16[cell.character];
    const std::uint64_t colour = kEveryByte * cell.foreground, background = kEveryByte * cell.background;
    // The cell's 8 pixels of a line at once.
    std::uint8_t* out = indices + column * kCellWidth;
    std::uint64_t halves[2];  // the glyph's 16 rows
    std::memcpy(halves, glyph, sizeof halves);
    if ((halves[0] | halves[1]) == 0) {  // a blank, as most cells of a text screen are
      for (int line = 0; line < kCellHeight; ++line, out += kScreenWidth) std::memcpy(out, &background, 8);
      continue;
    }
    for (int line = 0; line < kCellHeight; ++line, out += kScreenWidth) {
      const std::uint64_t eight = glyph_row(glyph[line], colour, background);
      std::memcpy(out, &eight, sizeof eight);
    }
  }
}

int render_picture(std::uint8_t* indices) {
  const DisplayModel& m = model();
  if (m.graphics_mode) {
    std::memcpy(indices, m.pixels, sizeof m.pixels);
    return kScreenHeight;
  }
  for (int row = 0; row < kTextRows; ++row) render_text_band(row, indices + row * kTextBandCapacity);
  return kTextPictureHeight;
}

}  // namespace platform
