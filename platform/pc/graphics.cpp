// The graphics surface: entering and leaving graphics mode, its status
// codes, the current colour, pixels and 8x8 text, and the console's text
// cells drawn over the graphics. Lines and circles have files of their own.
#include "platform/pc/graphics.h"

#include <algorithm>
#include <bit>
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
#include "platform/pc/six_decimals.h"
#include "platform/pc/utf8.h"
#include "platform/pc/waiting_readout.h"

namespace {

using pc::Coord;
using platform::DisplayModel;
using platform::kScreenHeight;
using platform::kScreenWidth;
using platform::model;
using platform::text_model;

bool graphics_refused_by_environment() { return platform::setting_word("CALCULO_GRAPHICS", {"on", "off"}) == 1; }

bool on_screen(Coord x, Coord y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

// The glyph's dots within its 8x8 pixels from (left, top), on a model that
// outtextxy made ready for them.
void draw_glyph(Coord left, Coord top, std::uint8_t code, std::uint8_t color) {
  if (left >= 0 && left + 8 <= kScreenWidth && top >= 0 && top + 8 <= kScreenHeight) {
    // Wholly on the screen, as labels mostly are: a row of 8 pixels at a
    // time, the glyph's dots in the colour and the rest as they were.
    const std::uint64_t colour_bytes = platform::kEveryByte * color;
    std::uint8_t* pixel = &text_model().pixels[top][left];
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
      if ((bits & (0x80 >> column)) && x >= 0 && x < kScreenWidth) text_model().pixels[y][x] = color;
    }
  }
}

static_assert(platform::kGlyphColumns * platform::kGlyphSize == kScreenWidth &&
              platform::kGlyphRows * platform::kGlyphSize == kScreenHeight);
static_assert(platform::kGraphicsCellColumns * platform::kCellWidth == kScreenWidth &&
              platform::kGraphicsCellRows * platform::kCellHeight == kScreenHeight);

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
  platform::GraphicsTexts& texts = text_model().graphics_texts;
  texts.glyphs[centre_y / platform::kGlyphSize][centre_x / platform::kGlyphSize] = platform::WrittenGlyph{
      static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), code, color, ++texts.next_order};
}

constexpr int kGraphicsTextColumns = kScreenWidth / platform::kCellWidth;
// No pixel at all: an area that every cell widens to its own.
constexpr platform::PixelArea kNoArea = {kScreenWidth, kScreenHeight, -1, -1};
constexpr int kGraphicsTextRows = kScreenHeight / platform::kCellHeight;

// The character each text cell shows of the console's drawing, where known
// is 0xFF (0 until a cell is drawn, and again once anything draws over it).
struct ShownCells {
  std::uint8_t characters[kGraphicsTextRows][kGraphicsTextColumns];
  std::uint8_t known[kGraphicsTextRows][kGraphicsTextColumns];
};

// Everything the graphics surface keeps beside the screen model (and the
// flag platform::console_pixels_waiting and the waiting readout, which are
// read inline).
struct GraphicsState {
  int last_status = pc::grOk;
  // What graphics mode covers up and closegraph gives back.
  platform::TextCell saved_cells[platform::kTextRows][platform::kTextColumns] = {};
  int saved_cursor_column = 1;
  int saved_cursor_row = 1;
  ShownCells shown = {};
  // The pixels of the known cells; empty when left > right.
  Coord known_left = 0, known_top = 0, known_right = -1, known_bottom = -1;
  // The cells whose pixels wait for their character, the one shown holds.
  bool cell_waiting[kGraphicsTextRows][kGraphicsTextColumns] = {};
  std::uint16_t waiting_cells[kGraphicsTextRows * kGraphicsTextColumns] = {};  // row * columns + column, 0-based
  int waiting_count = 0;
};
GraphicsState graphics;

void forget_shown_cells() {
  if (platform::console_pixels_waiting) platform::put_waiting_console_pixels();
  for (Coord top = graphics.known_top; top <= graphics.known_bottom; top += platform::kCellHeight) {
    std::uint8_t* row = graphics.shown.known[top / platform::kCellHeight];
    std::fill(row + graphics.known_left / platform::kCellWidth, row + graphics.known_right / platform::kCellWidth + 1,
              0);
  }
  graphics.known_left = graphics.known_top = 0;
  graphics.known_right = graphics.known_bottom = -1;
}

// The cell's 128 pixels, white glyph on black.
void fill_cell_pixels(DisplayModel& m, int column, int row, std::uint8_t character) {
  // The glyph's 16 rows read as two words: byte-wise reads get vectorised
  // into something slower than the copies themselves.
  std::uint64_t halves[2];
  std::memcpy(halves, platform::kFont8x16[character], sizeof halves);
  std::uint8_t* pixel = &m.pixels[(row - 1) * platform::kCellHeight][(column - 1) * platform::kCellWidth];
  constexpr bool kLittleEndian = std::endian::native == std::endian::little;
  for (const std::uint64_t half : halves) {
    for (int byte = 0; byte < 8; ++byte, pixel += kScreenWidth) {
      const int shift = 8 * (kLittleEndian ? byte : 7 - byte);
      std::memcpy(pixel, &platform::kWhiteOnBlackRows.rows[(half >> shift) & 0xFF], platform::kCellWidth);
    }
  }
}

// Cells from (column, row), count of them along the row, now wait.
void add_waiting_cells(int column, int row, int count) {
  platform::PixelArea& area = platform::waiting_console_area;
  const Coord left = (column - 1) * platform::kCellWidth;
  const Coord top = (row - 1) * platform::kCellHeight;
  area.left = std::min(area.left, left);
  area.top = std::min(area.top, top);
  area.right = std::max(area.right, left + count * platform::kCellWidth - 1);
  area.bottom = std::max(area.bottom, top + platform::kCellHeight - 1);
}

void wait_for_pixels(int column, int row) {
  bool& waiting = graphics.cell_waiting[row - 1][column - 1];
  if (waiting) return;
  waiting = true;
  add_waiting_cells(column, row, 1);
  graphics.waiting_cells[graphics.waiting_count++] =
      static_cast<std::uint16_t>((row - 1) * kGraphicsTextColumns + column - 1);
  platform::console_pixels_waiting = true;
}

// Records which character the cell shows, and counts it among the known
// ones; its pixels wait. Inline: the readout's loop over its cells then
// calls nothing.
[[gnu::always_inline]] inline void record_text_cell(int column, int row, std::uint8_t character) {
  // Which glyph the cell shows, for displays that draw texts as
  // characters; a blank empties the cell as it blanks its pixels.
  std::uint64_t halves[2];  // the glyph's 16 rows
  std::memcpy(halves, platform::kFont8x16[character], sizeof halves);
  platform::GraphicsTexts& texts = platform::text_model().graphics_texts;
  texts.cells[row - 1][column - 1] =
      (halves[0] | halves[1]) == 0
          ? platform::WrittenGlyph{}
          : platform::WrittenGlyph{static_cast<std::int16_t>((column - 1) * platform::kCellWidth),
                                   static_cast<std::int16_t>((row - 1) * platform::kCellHeight), character, 15,
                                   ++texts.next_order};
  wait_for_pixels(column, row);
  const Coord left = (column - 1) * platform::kCellWidth;
  const Coord top = (row - 1) * platform::kCellHeight;
  if (left >= graphics.known_left && left < graphics.known_right && top >= graphics.known_top &&
      top < graphics.known_bottom)
    return;  // inside already
  if (graphics.known_left > graphics.known_right) {
    graphics.known_left = left;
    graphics.known_top = top;
    graphics.known_right = left + platform::kCellWidth - 1;
    graphics.known_bottom = top + platform::kCellHeight - 1;
  } else {
    graphics.known_left = std::min(graphics.known_left, left);
    graphics.known_top = std::min(graphics.known_top, top);
    graphics.known_right = std::max(graphics.known_right, left + platform::kCellWidth - 1);
    graphics.known_bottom = std::max(graphics.known_bottom, top + platform::kCellHeight - 1);
  }
}

bool valid_text_cell(int column, int row) {
  return column >= 1 && column <= kGraphicsTextColumns && row >= 1 && row <= kGraphicsTextRows;
}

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

void setcolor(int color) { text_model().graphics_color = static_cast<std::uint8_t>(color & 15); }

void putpixel(Coord x, Coord y, int color) {
  if (!text_model().graphics_mode || !on_screen(x, y)) return;
  platform::model_for_drawing(x, y, x, y).pixels[y][x] = static_cast<std::uint8_t>(color & 15);
  platform::mark_pixels_changed(x, y, x, y);
}

void outtextxy(Coord x, Coord y, const char* text) {
  platform::DisplayModel& m = text_model();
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

bool console_pixels_waiting = false;
PixelArea waiting_console_area = kNoArea;
WaitingReadout waiting_readout = {};

namespace {

// The text's cells recorded, those whose character changed waiting for their
// pixels, and all of them known intact from now on.
void record_graphics_text(int column, int row, const std::uint8_t* characters, int count) {
  DisplayModel& m = text_model();
  if (m.text_cells_generation != m.generation) forget_shown_cells();
  std::uint8_t* shown_characters = &graphics.shown.characters[row - 1][column - 1];
  std::uint8_t* known = &graphics.shown.known[row - 1][column - 1];
  // A readout usually changes one or two of its digits.
  for (int at = 0; at < count; ++at) {
    if (known[at] != 0 && shown_characters[at] == characters[at]) continue;
    record_text_cell(column + at, row, characters[at]);
    shown_characters[at] = characters[at];
    known[at] = 0xFF;
  }
  m.text_cells_generation = m.generation;
}

// The change was counted when the readout came, so putting it in place,
// whenever that is, counts none.
void put_waiting_readout() {
  if (!waiting_readout.waiting) return;
  waiting_readout.waiting = false;
  char text[kSixDecimalsCapacity];
  const int length = format_six_decimals(waiting_readout.value, text);
  const int column = waiting_readout.column, row = waiting_readout.row;
  if (!valid_text_cell(column, row) || !valid_text_cell(column + length - 1, row)) return;
  record_graphics_text(column, row, reinterpret_cast<const std::uint8_t*>(text), length);
}

}  // namespace

void put_graphics_readout(int column, int row, double value, int length) {
  if (replace_waiting_readout(column, row, value, length)) {
    mark_changed_without_pixels();  // as putting it in place counts it
    return;
  }
  WaitingReadout& waiting = waiting_readout;
  const bool over_the_waiting_one =
      waiting.waiting && column == waiting.column && row == waiting.row && length >= waiting.length;
  if (waiting.waiting && !over_the_waiting_one) put_waiting_readout();
  // A readout over the one waiting, no longer, waits within its cells.
  if (!over_the_waiting_one || length > waiting.length) add_waiting_cells(column, row, length);
  waiting = WaitingReadout{true, column, row, length, value};
  console_pixels_waiting = true;
  // As a readout put in place: a change, and the cells known intact.
  DisplayModel& m = text_model();
  const bool intact = m.text_cells_generation == m.generation;
  ++m.generation;
  if (intact) m.text_cells_generation = m.generation;
}

void put_waiting_console_pixels() {
  put_waiting_readout();
  console_pixels_waiting = false;
  waiting_console_area = kNoArea;
  DisplayModel& m = text_model();
  for (int at = 0; at < graphics.waiting_count; ++at) {
    const int row = graphics.waiting_cells[at] / kGraphicsTextColumns;
    const int column = graphics.waiting_cells[at] % kGraphicsTextColumns;
    graphics.cell_waiting[row][column] = false;
    fill_cell_pixels(m, column + 1, row + 1, graphics.shown.characters[row][column]);
  }
  graphics.waiting_count = 0;
}

void draw_graphics_text_cell(int column, int row, std::uint8_t character) {
  if (!valid_text_cell(column, row)) return;
  put_waiting_readout();
  record_text_cell(column, row, character);
  graphics.shown.characters[row - 1][column - 1] = character;
  put_waiting_console_pixels();
  mark_changed();
}

void put_graphics_text_cell(int column, int row, std::uint8_t character) {
  put_graphics_text(column, row, &character, 1);
}

void put_graphics_text(int column, int row, const std::uint8_t* characters, int count) {
  put_waiting_readout();
  if (count <= 0 || !valid_text_cell(column, row) || !valid_text_cell(column + count - 1, row)) return;
  record_graphics_text(column, row, characters, count);
  DisplayModel& m = text_model();
  ++m.generation;
  m.text_cells_generation = m.generation;
}

void reset_graphics_state() {
  // Made in place: an assignment may build the 18 KB first on the stack,
  // touching pages of it for nothing.
  std::construct_at(&graphics);
  waiting_readout = WaitingReadout{};
  console_pixels_waiting = false;
  waiting_console_area = kNoArea;
}

bool pixels_over_known_text(Coord left, Coord top, Coord right, Coord bottom) {
  return left <= graphics.known_right && right >= graphics.known_left && top <= graphics.known_bottom &&
         bottom >= graphics.known_top;
}

bool pixels_over_text_known_by_now_or_later(Coord left, Coord top, Coord right, Coord bottom) {
  if (!console_pixels_waiting) return pixels_over_known_text(left, top, right, bottom);
  // Putting them in place widens the known box by cells of the waiting area
  // at most, so the box around both holds every such moment.
  const PixelArea& area = waiting_console_area;
  const bool none_known = graphics.known_left > graphics.known_right;
  const Coord box_left = none_known ? area.left : std::min(graphics.known_left, area.left);
  const Coord box_top = none_known ? area.top : std::min(graphics.known_top, area.top);
  const Coord box_right = none_known ? area.right : std::max(graphics.known_right, area.right);
  const Coord box_bottom = none_known ? area.bottom : std::max(graphics.known_bottom, area.bottom);
  return left <= box_right && right >= box_left && top <= box_bottom && bottom >= box_top;
}

void mark_pixels_changed(Coord left, Coord top, Coord right, Coord bottom) {
  DisplayModel& m = text_model();
  const bool text_intact = m.text_cells_generation == m.generation && !pixels_over_known_text(left, top, right, bottom);
  ++m.generation;
  if (text_intact) m.text_cells_generation = m.generation;
}

}  // namespace platform
