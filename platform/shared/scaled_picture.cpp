/*
 * Draws the picture in two steps: paint_picture fills a buffer of colour indices and returns its
 * height, and scale_picture takes both and writes 32-bit pixels, working in whole numbers. Rows
 * that repeat are copied rather than looked up again.
 */
#include "platform/shared/scaled_picture.h"

#include <cstring>

#include "platform/pc/model.h"
#include "platform/pc/picture.h"

namespace platform {

namespace {

void paint_cursor(std::uint8_t* indices) {
  const DisplayModel& m = model();
  // Cursor positions count from 1; one outside the text screen draws nothing instead of writing
  // outside its cell grid.
  if (m.cursor_column < 1 || m.cursor_column > kTextColumns || m.cursor_row < 1 || m.cursor_row > kTextRows) return;
  const std::uint8_t colour = m.cells[m.cursor_row - 1][m.cursor_column - 1].foreground & 15;
  const int left = (m.cursor_column - 1) * kCellWidth;
  for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line) {
    std::memset(indices + ((m.cursor_row - 1) * kCellHeight + line) * kScreenWidth + left, colour, kCellWidth);
  }
}

}  // namespace

int paint_picture(std::uint8_t* indices, bool cursor_on) {
  const int height = render_picture(indices);
  if (cursor_on && !model().graphics_mode) paint_cursor(indices);
  return height;
}

void scale_picture(const std::uint8_t* indices, int height, const std::uint32_t colours[16], std::uint32_t* pixels,
                   int pitch, PictureRect place) {
  if (place.width <= 0 || place.height <= 0 || height <= 0) return;
  // Each target pixel shows the source pixel under its centre. The source
  // column of every target column is worked out once a frame.
  static int source_column[1 << 14];
  // The table holds 16384 columns; the limit keeps a wider place from writing past it.
  const int width = place.width < (1 << 14) ? place.width : (1 << 14);
  for (int x = 0; x < width; ++x) {
    // For a width of 1280, x = 0 and x = 1 give column 0, and x = 2 gives 3200 / 2560, column 1.
    source_column[x] = static_cast<int>((2LL * x + 1) * kScreenWidth / (2LL * place.width));
  }
  const std::uint32_t* previous = nullptr;
  int previous_row = -1;
  for (int y = 0; y < place.height; ++y) {
    // With 400 rows shown in 480, y = 2 and y = 3 both give row 2, so the second is copied.
    const int row = static_cast<int>((2LL * y + 1) * height / (2LL * place.height));
    std::uint32_t* out = pixels + static_cast<long long>(place.y + y) * pitch + place.x;
    if (row == previous_row) {  // a repeated row: copy the one above
      std::memcpy(out, previous, sizeof *out * width);
      continue;
    }
    const std::uint8_t* in = indices + row * kScreenWidth;
    for (int x = 0; x < width; ++x) out[x] = colours[in[source_column[x]] & 15];
    previous = out;
    previous_row = row;
  }
}

}  // namespace platform
