#include "platform/pc/text_over_graphics.h"

#include <bit>
#include <cstring>
#include <memory>

#include "platform/pc/fonts.h"
#include "platform/pc/glyph_masks.h"
#include "platform/pc/six_decimals.h"

namespace platform {

namespace {

constexpr int kColumns = kGraphicsCellColumns;
constexpr int kRows = kGraphicsCellRows;
static_assert(kColumns * kCellWidth == kScreenWidth && kRows * kCellHeight == kScreenHeight);

// A readout not yet put in place: a later one at the same place, at least
// as long, leaves the same cells as the two of them in turn.
struct WaitingReadout {
  bool waiting;
  int column, row, length;
  double value;
};

struct TextOverGraphics {
  // The character each cell shows of the console's drawing, where known is
  // 0xFF (0 until a cell is drawn, and again once anything draws over it).
  std::uint8_t shown[kRows][kColumns];
  std::uint8_t known[kRows][kColumns];
  // The pixels of the known cells.
  PixelBox known_box = PixelBox::none();
  // The generation at which the known cells were last known intact: while
  // it is the model's, nothing has drawn over them since.
  std::uint64_t known_generation = 0;
  // The cells whose pixels wait for their character, the one shown holds,
  // in the order they came (row * columns + column, 0-based).
  bool cell_waiting[kRows][kColumns];
  std::uint16_t waiting_cells[kRows * kColumns];
  int waiting_count = 0;
  // Whether anything waits (cells or the readout), and the pixels that
  // putting it in place would cover.
  bool anything_waiting = false;
  PixelBox waiting_area = PixelBox::none();
  WaitingReadout readout = {};
};
TextOverGraphics cache;

constexpr PixelBox cell_box(int column, int row, int count) {
  const std::int64_t left = (column - 1) * kCellWidth;
  const std::int64_t top = (row - 1) * kCellHeight;
  return {left, top, left + count * kCellWidth - 1, top + kCellHeight - 1};
}

bool valid_cell(int column, int row) { return column >= 1 && column <= kColumns && row >= 1 && row <= kRows; }

// The cell's 128 pixels, white glyph on black.
void fill_cell_pixels(DisplayModel& m, int column, int row, std::uint8_t character) {
  // The glyph's 16 rows read as two words: byte-wise reads get vectorised
  // into something slower than the copies themselves.
  std::uint64_t halves[2];
  std::memcpy(halves, kFont8x16[character], sizeof halves);
  std::uint8_t* pixel = &m.pixels[(row - 1) * kCellHeight][(column - 1) * kCellWidth];
  constexpr bool kLittleEndian = std::endian::native == std::endian::little;
  for (const std::uint64_t half : halves) {
    for (int byte = 0; byte < 8; ++byte, pixel += kScreenWidth) {
      const int shift = 8 * (kLittleEndian ? byte : 7 - byte);
      std::memcpy(pixel, &kWhiteOnBlackRows.rows[(half >> shift) & 0xFF], kCellWidth);
    }
  }
}

void forget_known_cells() {
  settle_waiting_text();
  const PixelBox& box = cache.known_box;
  for (std::int64_t top = box.top; top <= box.bottom; top += kCellHeight) {
    std::uint8_t* row = cache.known[top / kCellHeight];
    std::fill(row + box.left / kCellWidth, row + box.right / kCellWidth + 1, 0);
  }
  cache.known_box = PixelBox::none();
}

void wait_for_pixels(int column, int row) {
  bool& waiting = cache.cell_waiting[row - 1][column - 1];
  if (waiting) return;
  waiting = true;
  cache.waiting_area = cache.waiting_area.joined(cell_box(column, row, 1));
  cache.waiting_cells[cache.waiting_count++] = static_cast<std::uint16_t>((row - 1) * kColumns + column - 1);
  cache.anything_waiting = true;
}

// Records which character the cell shows, and counts it among the known
// ones; its pixels wait. Inline: the readout's loop over its cells then
// calls nothing.
[[gnu::always_inline]] inline void record_cell(int column, int row, std::uint8_t character) {
  // Which glyph the cell shows, for displays that draw texts as
  // characters; a blank empties the cell as it blanks its pixels.
  std::uint64_t halves[2];  // the glyph's 16 rows
  std::memcpy(halves, kFont8x16[character], sizeof halves);
  GraphicsTexts& texts = model_as_it_stands().graphics_texts;
  texts.cells[row - 1][column - 1] =
      (halves[0] | halves[1]) == 0
          ? WrittenGlyph{}
          : WrittenGlyph{static_cast<std::int16_t>((column - 1) * kCellWidth),
                         static_cast<std::int16_t>((row - 1) * kCellHeight), character, 15, ++texts.next_order};
  wait_for_pixels(column, row);
  cache.known_box = cache.known_box.joined(cell_box(column, row, 1));
}

// The text's cells recorded, those whose character changed waiting for their
// pixels, and all of them known intact from now on.
void record_text(int column, int row, const std::uint8_t* characters, int count) {
  const DisplayModel& m = model_as_it_stands();
  if (cache.known_generation != m.generation) forget_known_cells();
  std::uint8_t* shown = &cache.shown[row - 1][column - 1];
  std::uint8_t* known = &cache.known[row - 1][column - 1];
  // A readout usually changes one or two of its digits.
  for (int at = 0; at < count; ++at) {
    if (known[at] != 0 && shown[at] == characters[at]) continue;
    record_cell(column + at, row, characters[at]);
    shown[at] = characters[at];
    known[at] = 0xFF;
  }
  cache.known_generation = m.generation;
}

// The change was counted when the readout came, so putting it in place,
// whenever that is, counts none.
void put_waiting_readout() {
  WaitingReadout& readout = cache.readout;
  if (!readout.waiting) return;
  readout.waiting = false;
  char text[kSixDecimalsCapacity];
  const int length = format_six_decimals(readout.value, text);
  if (!valid_cell(readout.column, readout.row) || !valid_cell(readout.column + length - 1, readout.row)) return;
  record_text(readout.column, readout.row, reinterpret_cast<const std::uint8_t*>(text), length);
}

}  // namespace

bool text_known_intact() { return cache.known_generation == model_as_it_stands().generation; }

void advance_generation(int changes, bool still_intact) {
  DisplayModel& m = model_as_it_stands();
  m.generation += changes;
  if (still_intact) cache.known_generation = m.generation;
}

bool pixels_over_known_text(pc::Coord left, pc::Coord top, pc::Coord right, pc::Coord bottom) {
  return cache.known_box.meets({left, top, right, bottom});
}

bool pixels_over_text_known_by_now_or_later(pc::Coord left, pc::Coord top, pc::Coord right, pc::Coord bottom) {
  // Putting them in place widens the known box by cells of the waiting area
  // at most, so the box around both holds every such moment.
  const PixelBox known = cache.anything_waiting ? cache.known_box.joined(cache.waiting_area) : cache.known_box;
  return known.meets({left, top, right, bottom});
}

std::uint64_t text_known_generation() { return cache.known_generation; }

void draw_graphics_text_cell(int column, int row, std::uint8_t character) {
  if (!valid_cell(column, row)) return;
  put_waiting_readout();
  record_cell(column, row, character);
  cache.shown[row - 1][column - 1] = character;
  settle_waiting_text();
  count_changes(1, false);
}

void put_graphics_text(int column, int row, const std::uint8_t* characters, int count) {
  put_waiting_readout();
  if (count <= 0 || !valid_cell(column, row) || !valid_cell(column + count - 1, row)) return;
  record_text(column, row, characters, count);
  count_changes(1, true);
}

void put_graphics_readout(int column, int row, double value, int length) {
  // Counted as putting it in place counts it.
  if (replace_waiting_readout(column, row, value, length, 1)) return;
  WaitingReadout& waiting = cache.readout;
  const bool over_the_waiting_one =
      waiting.waiting && column == waiting.column && row == waiting.row && length >= waiting.length;
  if (waiting.waiting && !over_the_waiting_one) put_waiting_readout();
  // A readout over the one waiting, no longer, waits within its cells.
  if (!over_the_waiting_one || length > waiting.length) {
    cache.waiting_area = cache.waiting_area.joined(cell_box(column, row, length));
  }
  waiting = WaitingReadout{true, column, row, length, value};
  cache.anything_waiting = true;
  // As a readout put in place: a change, and the cells known intact.
  count_changes(1, true);
}

bool replace_waiting_readout(int column, int row, double value, int length, int changes) {
  WaitingReadout& waiting = cache.readout;
  if (!waiting.waiting || column != waiting.column || row != waiting.row || length != waiting.length) return false;
  waiting.value = value;
  count_changes(changes, true);
  return true;
}

bool text_pixels_waiting() { return cache.anything_waiting; }

bool waiting_text_meets(const PixelBox& box) { return cache.anything_waiting && cache.waiting_area.meets(box); }

void settle_waiting_text() {
  if (!cache.anything_waiting) return;
  put_waiting_readout();
  const PixelBox area = cache.waiting_area;
  cache.anything_waiting = false;
  cache.waiting_area = PixelBox::none();
  DisplayModel& m = model_for_drawing(area.left, area.top, area.right, area.bottom);
  for (int at = 0; at < cache.waiting_count; ++at) {
    const int row = cache.waiting_cells[at] / kColumns;
    const int column = cache.waiting_cells[at] % kColumns;
    cache.cell_waiting[row][column] = false;
    fill_cell_pixels(m, column + 1, row + 1, cache.shown[row][column]);
  }
  cache.waiting_count = 0;
}

void reset_text_over_graphics() {
  // Made in place: an assignment may build the 5 KB first on the stack,
  // touching pages of it for nothing.
  std::construct_at(&cache);
  // Nothing over the graphics: none can have been touched.
  cache.known_generation = model_as_it_stands().generation;
}

}  // namespace platform
