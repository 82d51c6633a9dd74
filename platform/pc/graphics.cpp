// The graphics surface: entering and leaving graphics mode, its status
// codes, the current colour, pixels and 8x8 text, and the console's text
// cells drawn over the graphics. Lines and circles have files of their own.
#include "platform/pc/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/pc/cp437.h"
#include "platform/pc/fonts.h"
#include "platform/pc/glyph_masks.h"
#include "platform/pc/model.h"
#include "platform/pc/settings.h"
#include "platform/pc/text_over_graphics.h"
#include "platform/pc/utf8.h"

namespace {

using pc::Coord;
using platform::DisplayModel;
using platform::kScreenHeight;
using platform::kScreenWidth;
using platform::model;
using platform::model_as_it_stands;

bool graphics_refused_by_environment() { return platform::setting_word("CALCULO_GRAPHICS", {"on", "off"}) == 1; }

bool on_screen(Coord x, Coord y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

// The glyph's dots within its 8x8 pixels from (left, top), on a model that
// outtextxy made ready for them.
void draw_glyph(Coord left, Coord top, std::uint8_t code, std::uint8_t color) {
  if (left >= 0 && left + 8 <= kScreenWidth && top >= 0 && top + 8 <= kScreenHeight) {
    // Wholly on the screen, as labels mostly are: a row of 8 pixels at a
    // time, the glyph's dots in the colour and the rest as they were.
    const std::uint64_t colour_bytes = platform::kEveryByte * color;
    std::uint8_t* pixel = &model_as_it_stands().pixels[top][left];
    for (int row = 0; row < 8; ++row, pixel += kScreenWidth) {
      const std::uint64_t mask = platform::kGlyphRowMasks.masks[platform::kFont8x8[code][row]];
      std::uint64_t pixels;
      std::memcpy(&pixels, pixel, sizeof pixels);
      pixels = (pixels & ~mask) | (colour_bytes & mask);
      std::memcpy(pixel, &pixels, sizeof pixels);
    }
    return;
  }
  for (int row = 0; row < 8; ++row) {
    const Coord y = top + row;
    if (y < 0 || y >= kScreenHeight) continue;
    const std::uint8_t bits = platform::kFont8x8[code][row];
    for (int column = 0; column < 8; ++column) {
      const Coord x = left + column;
      if ((bits & (0x80 >> column)) && x >= 0 && x < kScreenWidth) model_as_it_stands().pixels[y][x] = color;
    }
  }
}

static_assert(platform::kGlyphColumns * platform::kGlyphSize == kScreenWidth &&
              platform::kGlyphRows * platform::kGlyphSize == kScreenHeight);

template <std::size_t kRows>
bool blank_glyph(const std::uint8_t (&glyph)[kRows]) {
  std::uint8_t bits = 0;
  for (const std::uint8_t row : glyph) bits |= row;
  return bits == 0;
}

// Beside the pixels, which glyph went where: a glyph whose centre is on the
// screen takes the slot its centre lies in. Blanks set no pixels, so they
// take no slot.
void record_glyph(Coord left, Coord top, std::uint8_t code, std::uint8_t color) {
  const Coord centre_x = left + platform::kGlyphSize / 2;
  const Coord centre_y = top + platform::kGlyphSize / 2;
  if (!on_screen(centre_x, centre_y) || blank_glyph(platform::kFont8x8[code])) return;
  platform::GraphicsTexts& texts = model_as_it_stands().graphics_texts;
  texts.glyphs[centre_y / platform::kGlyphSize][centre_x / platform::kGlyphSize] = platform::WrittenGlyph{
      static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), code, color, ++texts.next_order};
}

// Everything the graphics surface keeps beside the screen model; the
// console's characters over the graphics are text_over_graphics.cpp's.
struct GraphicsState {
  int last_status = pc::grOk;
  // What graphics mode covers up and closegraph gives back.
  platform::TextCell saved_cells[platform::kTextRows][platform::kTextColumns] = {};
  int saved_cursor_column = 1;
  int saved_cursor_row = 1;
};
GraphicsState graphics;

}  // namespace

namespace pc {

void initgraph(std::int16_t* graphdriver, std::int16_t* graphmode, const char*) {
  // The surface is built in: there is no driver file to look for.
  if (graphdriver == nullptr || *graphdriver != DETECT) {
    graphics.last_status = grInvalidDriver;
    return;
  }
  if (graphics_refused_by_environment()) {
    graphics.last_status = grNotDetected;
    return;
  }
  platform::give_pixel_pages_at_once();
  platform::clear_graphics_memory();
  platform::DisplayModel& m = model();
  if (!m.graphics_mode) {
    std::memcpy(graphics.saved_cells, m.cells, sizeof graphics.saved_cells);
    graphics.saved_cursor_column = m.cursor_column;
    graphics.saved_cursor_row = m.cursor_row;
  }
  m.graphics_color = 15;
  m.graphics_mode = true;
  *graphdriver = VGA;
  if (graphmode) *graphmode = VGAHI;
  graphics.last_status = grOk;
  platform::mark_changed();
}

int graphresult() {
  const int status = graphics.last_status;
  graphics.last_status = grOk;
  return status;
}

const char* grapherrormsg(int code) {
  switch (code) {
    case grOk: return "No error";
    case grNotDetected: return "Graphics hardware not detected";
    case grInvalidDriver: return "Invalid graphics driver (only DETECT is supported)";
    default: {
      static char unknown[48];
      std::snprintf(unknown, sizeof unknown, "Unknown graphics error code %d", code);
      return unknown;
    }
  }
}

void setcolor(int color) { model_as_it_stands().graphics_color = static_cast<std::uint8_t>(color & 15); }

void putpixel(Coord x, Coord y, int color) {
  if (!model_as_it_stands().graphics_mode || !on_screen(x, y)) return;
  platform::model_for_drawing(x, y, x, y).pixels[y][x] = static_cast<std::uint8_t>(color & 15);
  platform::mark_pixels_changed(x, y, x, y);
}

void outtextxy(Coord x, Coord y, const char* text) {
  platform::DisplayModel& m = model_as_it_stands();
  if (!m.graphics_mode || text == nullptr || x == kNoCoord || y == kNoCoord) return;
  y = std::clamp(y, -kCoordLimit, kCoordLimit);
  if (y + 7 < 0 || y >= kScreenHeight) return;
  Coord left = std::clamp(x, -kCoordLimit, kCoordLimit);
  const Coord first_left = left;
  const std::size_t length = std::strlen(text);
  // Each byte gives at most one glyph, 8 pixels wide.
  const Coord most_right = left + 8 * static_cast<Coord>(std::min<std::size_t>(length, kScreenWidth / 8 + 1)) - 1;
  platform::model_for_drawing(left, y, most_right, y + 7);
  std::size_t at = 0;
  while (at < length && left < kScreenWidth) {
    // Convert a piece at a time, never cutting a UTF-8 sequence in two.
    constexpr std::size_t kPiece = 256;
    std::size_t end = std::min(length, at + kPiece);
    if (end < length) end = std::max(platform::utf8_cut_at_or_below({text, length}, end), at + kPiece - 4);
    std::uint8_t codes[kPiece];
    const std::size_t count = platform::utf8_to_cp437(text + at, end - at, codes, kPiece);
    for (std::size_t index = 0; index < count && left < kScreenWidth; ++index, left += 8) {
      if (left + 7 >= 0) {
        draw_glyph(left, y, codes[index], m.graphics_color);
        record_glyph(left, y, codes[index], m.graphics_color);
      }
    }
    at = end;
  }
  platform::mark_pixels_changed(std::max<Coord>(first_left, 0), std::max<Coord>(y, 0),
                                std::min<Coord>(left, kScreenWidth - 1), std::min<Coord>(y + 7, kScreenHeight - 1));
}

void closegraph() {
  platform::DisplayModel& m = model();
  if (!m.graphics_mode) return;
  std::memcpy(m.cells, graphics.saved_cells, sizeof m.cells);
  m.cursor_column = graphics.saved_cursor_column;
  m.cursor_row = graphics.saved_cursor_row;
  m.graphics_mode = false;
  platform::mark_changed();
}

}  // namespace pc

namespace platform {

void reset_graphics_state() {
  // Made in place: an assignment may build the 4 KB first on the stack,
  // touching pages of it for nothing.
  std::construct_at(&graphics);
}

}  // namespace platform
