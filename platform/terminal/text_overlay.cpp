#include "platform/terminal/text_overlay.h"

#include <algorithm>

#include "platform/pc/cp437.h"
#include "platform/pc/model.h"

namespace platform {

namespace {

// Spaces set no pixels and leave no glyph: a glyph this many glyphs on from
// the last one on its line still belongs to the same text.
constexpr int kLongestGap = 3;

constexpr OverlayCharacter kBlank{' ', 0};

// One character of a text; order 0: a space between its words.
struct Letter {
  int column;
  OverlayCharacter character;
  std::uint32_t order;
};

// The glyphs of one line of text, in the cells they go to.
struct Run {
  int top, height;    // the pixel rows of its glyphs
  int row;            // the cell row its centre lies in
  int toward_middle;  // +1 down, -1 up
  int edge_distance;  // pixels from its centre to the nearer of the top and bottom edges
  std::uint32_t first_order;
  std::vector<Letter> letters;
};

struct Layout {
  int picture_height, rows, columns;
  std::vector<OverlayCharacter> characters;
  // Of the glyph whose character holds each cell (order 0: none), and the
  // pixel rows of its text.
  std::vector<std::uint32_t> orders;
  std::vector<std::int16_t> owner_tops;
  std::vector<std::int16_t> owner_heights;
  std::vector<Run> runs;

  int row_of(int y) const { return y * rows / picture_height; }
  int column_of(int x) const { return x * columns / kScreenWidth; }
  bool inside(int row, int column) const { return row >= 0 && row < rows && column >= 0 && column < columns; }
  std::size_t cell(int row, int column) const { return static_cast<std::size_t>(row) * columns + column; }
  void blank(int row, int column) {
    if (inside(row, column) && orders[cell(row, column)] == 0) characters[cell(row, column)] = kBlank;
  }
};

// The cells a glyph's pixels fall in would show a blob of it: blank, unless
// a character goes there.
void blank_under(const WrittenGlyph& glyph, int glyph_height, Layout& layout) {
  const int left = glyph.left < 0 ? 0 : glyph.left;
  const int right = glyph.left + kGlyphSize > kScreenWidth ? kScreenWidth : glyph.left + kGlyphSize;
  const int bottom =
      glyph.top + glyph_height > layout.picture_height ? layout.picture_height : glyph.top + glyph_height;
  if (glyph.top >= bottom) return;
  for (int row = layout.row_of(glyph.top); row <= layout.row_of(bottom - 1); ++row) {
    for (int column = layout.column_of(left); column <= layout.column_of(right - 1); ++column) {
      layout.blank(row, column);
    }
  }
}

// One grid of slots into runs, line by line from the left.
template <int kRows, int kColumns>
void collect_runs(const WrittenGlyph (&slots)[kRows][kColumns], int glyph_height, Layout& layout) {
  for (int slot_row = 0; slot_row < kRows; ++slot_row) {
    const WrittenGlyph* previous = nullptr;  // the last glyph of this line of slots
    int previous_column = 0;                 // and the terminal column it took
    for (int slot_column = 0; slot_column < kColumns; ++slot_column) {
      const WrittenGlyph& glyph = slots[slot_row][slot_column];
      if (glyph.order == 0) continue;
      blank_under(glyph, glyph_height, layout);
      const int distance = previous && previous->top == glyph.top ? glyph.left - previous->left : 0;
      int column = layout.column_of(glyph.left + kGlyphSize / 2);
      if (distance > 0 && distance % kGlyphSize == 0 && distance <= kLongestGap * kGlyphSize) {
        // The same text: one cell a glyph, spaces included.
        column = previous_column + distance / kGlyphSize;
        for (int between = previous_column + 1; between < column; ++between) {
          layout.runs.back().letters.push_back(Letter{between, kBlank, 0});
        }
      } else {
        const int centre_y = glyph.top + glyph_height / 2;
        const int middle = layout.picture_height / 2;
        layout.runs.push_back(Run{glyph.top,
                                  glyph_height,
                                  layout.row_of(centre_y),
                                  centre_y < middle ? 1 : -1,
                                  centre_y < middle ? centre_y : layout.picture_height - centre_y,
                                  glyph.order,
                                  {}});
      }
      layout.runs.back().letters.push_back(
          Letter{column, OverlayCharacter{glyph.character, glyph.colour}, glyph.order});
      previous = &glyph;
      previous_column = column;
    }
  }
}

bool lines_apart(int top, int height, int other_top, int other_height) {
  return top + height <= other_top || other_top + other_height <= top;
}

// Whether run would hide, in row, a character of a text on a line of its own.
bool crowds(const Layout& layout, const Run& run, int row) {
  for (const Letter& letter : run.letters) {
    if (letter.order == 0 || !layout.inside(row, letter.column)) continue;
    const std::size_t cell = layout.cell(row, letter.column);
    if (layout.orders[cell] != 0 &&
        lines_apart(run.top, run.height, layout.owner_tops[cell], layout.owner_heights[cell])) {
      return true;
    }
  }
  return false;
}

void put(Layout& layout, const Run& run, int row) {
  for (const Letter& letter : run.letters) {
    if (!layout.inside(row, letter.column)) continue;
    if (letter.order == 0) {
      layout.blank(row, letter.column);
      continue;
    }
    const std::size_t cell = layout.cell(row, letter.column);
    if (letter.order < layout.orders[cell]) continue;
    layout.orders[cell] = letter.order;
    layout.owner_tops[cell] = static_cast<std::int16_t>(run.top);
    layout.owner_heights[cell] = static_cast<std::int16_t>(run.height);
    layout.characters[cell] = letter.character;
  }
}

}  // namespace

std::vector<OverlayCharacter> place_graphics_texts(const GraphicsTexts& texts, int picture_height, int rows,
                                                   int columns) {
  const std::size_t cells = rows > 0 && columns > 0 ? static_cast<std::size_t>(rows) * columns : 0;
  Layout layout{picture_height,
                rows,
                columns,
                std::vector<OverlayCharacter>(cells, OverlayCharacter{0, 0}),
                std::vector<std::uint32_t>(cells, 0),
                std::vector<std::int16_t>(cells, 0),
                std::vector<std::int16_t>(cells, 0),
                {}};
  if (cells == 0 || picture_height <= 0) return layout.characters;
  collect_runs(texts.glyphs, kGlyphSize, layout);
  collect_runs(texts.cells, kCellHeight, layout);
  // Lines of text closer together than the cells are tall would share a
  // row: from the edges inward, a line that finds its row taken by another
  // moves one row toward the middle when that row is free.
  std::sort(layout.runs.begin(), layout.runs.end(), [](const Run& a, const Run& b) {
    return a.edge_distance != b.edge_distance ? a.edge_distance < b.edge_distance : a.first_order < b.first_order;
  });
  for (const Run& run : layout.runs) {
    int row = run.row;
    if (crowds(layout, run, row) && row + run.toward_middle >= 0 && row + run.toward_middle < rows) {
      const int moved = row + run.toward_middle;
      bool free = true;
      for (const Letter& letter : run.letters) {
        if (layout.inside(moved, letter.column) && layout.orders[layout.cell(moved, letter.column)] != 0) free = false;
      }
      if (free) row = moved;
    }
    put(layout, run, row);
  }
  return layout.characters;
}

void GraphicsTextOverlay::prepare(const GraphicsTexts& texts, int picture_height, CellArea area) {
  const bool same_area =
      area.top == area_.top && area.left == area_.left && area.rows == area_.rows && area.columns == area_.columns;
  wanted_ = place_graphics_texts(texts, picture_height, area.rows, area.columns);
  // Elsewhere nothing is known to show: every row is written again.
  if (!same_area) shown_.assign(wanted_.size(), OverlayCharacter{0xFF, 0xFF});
  area_ = area;
}

bool GraphicsTextOverlay::row_changed(int row) const {
  if (row < 0 || row >= area_.rows) return false;
  const std::size_t start = static_cast<std::size_t>(row) * area_.columns;
  for (std::size_t cell = start; cell < start + area_.columns; ++cell) {
    if (!(wanted_[cell] == shown_[cell])) return true;
  }
  return false;
}

bool GraphicsTextOverlay::wants_text(int row, int column) const {
  return wanted_[static_cast<std::size_t>(row) * area_.columns + column].character != 0;
}

bool GraphicsTextOverlay::shows_text(int row, int column) const {
  return shown_[static_cast<std::size_t>(row) * area_.columns + column].character != 0;
}

void GraphicsTextOverlay::append_row(std::string& out, int row, const PaletteCodes& codes) {
  if (row < 0 || row >= area_.rows) return;
  const std::size_t start = static_cast<std::size_t>(row) * area_.columns;
  int cursor_column = -1;  // where the terminal's cursor stands, -1: elsewhere
  int colour = -1;         // the colour in force, -1: unknown
  for (int column = 0; column < area_.columns; ++column) {
    const OverlayCharacter& wanted = wanted_[start + column];
    shown_[start + column] = wanted;
    if (wanted.character == 0) continue;
    if (cursor_column != column) append_move(out, area_.top + row, area_.left + column);
    if (colour != wanted.colour) append_cell_colours(out, wanted.colour, 0, codes);
    append_utf8(out, cp437_to_unicode(wanted.character));
    cursor_column = column + 1;
    colour = wanted.colour;
  }
  if (colour >= 0) out += "\x1b[0m";
}

}  // namespace platform
