/*
 * Turns the display model into 32-bit pixels: render_picture fills a buffer of colour indices,
 * then each index is looked up in a table of packed colours. The cursor is painted last, straight
 * into the output, so the index buffer does not hold it. That buffer is shared between calls, so
 * two must not run at once.
 */
#include "platform/window_picture.h"

#include "platform/display_model.h"
#include "platform/screen_render.h"

namespace platform {

namespace {

std::uint8_t indices[kPictureCapacity];

constexpr std::uint32_t pack(Rgb colour) {
  // The top byte makes the pixel opaque: red 170, green 85, blue 0 give 0xFFAA5500.
  return 0xFF000000u | (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
}

constexpr std::uint32_t kArgb[16] = {
    pack(kPalette[0]),  pack(kPalette[1]),  pack(kPalette[2]),  pack(kPalette[3]),
    pack(kPalette[4]),  pack(kPalette[5]),  pack(kPalette[6]),  pack(kPalette[7]),
    pack(kPalette[8]),  pack(kPalette[9]),  pack(kPalette[10]), pack(kPalette[11]),
    pack(kPalette[12]), pack(kPalette[13]), pack(kPalette[14]), pack(kPalette[15]),
};

void paint_cursor(std::uint32_t* pixels, int pitch) {
  const DisplayModel& m = model();
  // Positions count from 1; this test keeps the cell lookup and the pixel writes in range.
  if (m.cursor_column < 1 || m.cursor_column > kTextColumns || m.cursor_row < 1 || m.cursor_row > kTextRows) return;
  const std::uint32_t colour = kArgb[m.cells[m.cursor_row - 1][m.cursor_column - 1].foreground & 15];
  const int left = (m.cursor_column - 1) * kCellWidth;
  for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line) {
    // On row 2 the first cursor line is 16 + 13 = 29.
    std::uint32_t* out = pixels + ((m.cursor_row - 1) * kCellHeight + line) * pitch + left;
    for (int bit = 0; bit < kCellWidth; ++bit) out[bit] = colour;
  }
}

}  // namespace

std::uint32_t argb_of(int colour_index) { return kArgb[colour_index & 15]; }

int paint_window_picture(std::uint32_t* pixels, int pitch, bool cursor_on) {
  const int height = render_picture(indices);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* in = indices + row * kScreenWidth;
    std::uint32_t* out = pixels + row * pitch;
    for (int column = 0; column < kScreenWidth; ++column) out[column] = kArgb[in[column] & 15];
  }
  if (cursor_on && !model().graphics_mode) paint_cursor(pixels, pitch);
  return height;
}

}  // namespace platform
