/*
 * Writes one row of symbol cells, sending a cursor move for each stretch of changed cells and a
 * colour code only where a colour differs from the one in force. The caller marks what to do with
 * each cell and keeps the colours in force between calls, so a row can go on from the colours the
 * last one left.
 */
#include "platform/terminal/symbol_cells.h"

#include <cstddef>
#include <cstdio>

#include "platform/pc/cp437.h"
#include "platform/terminal/screen.h"

namespace platform {

namespace {

void append_colour(std::string& out, std::int32_t colour, bool foreground, SymbolColourCodes codes) {
  char code[24];
  switch (codes.colours) {
    case SymbolColours::direct:
      codes.palette.append_direct(out, foreground, static_cast<std::uint32_t>(colour));
      return;
    case SymbolColours::indexed_256: std::snprintf(code, sizeof code, "%d;5;%d", foreground ? 38 : 48, colour); break;
    case SymbolColours::indexed_16:
      // Entries 0 to 7 are the normal colours and 8 to 15 the bright ones: foreground 12 gives 90
      // + 4 = 94, background 3 gives 43.
      std::snprintf(code, sizeof code, "%d",
                    (colour < 8 ? (foreground ? 30 : 40) : (foreground ? 90 : 100)) + colour % 8);
      break;
  }
  out += code;
}

// Anything else that sets colours on the terminal between calls must clear known, or a cell could
// be taken as already in the right colours.
void append_colours(std::string& out, const SymbolCell& cell, SymbolColourCodes codes, ColoursInForce& in_force) {
  const bool foreground_differs = !in_force.known || in_force.foreground != cell.foreground;
  const bool background_differs = !in_force.known || in_force.background != cell.background;
  if (!foreground_differs && !background_differs) return;
  out += "\x1b[";
  // Where nothing is known of the colours in force, a reset first.
  if (!in_force.known) out += "0;";
  if (foreground_differs) append_colour(out, cell.foreground, true, codes);
  if (foreground_differs && background_differs) out += ';';
  if (background_differs) append_colour(out, cell.background, false, codes);
  out += 'm';
  in_force = {true, cell.foreground, cell.background};
}

// Unchanged cells up to this many between two changes are written again:
// cheaper than a cursor move.
constexpr int kRewriteGap = 2;

}  // namespace

// writes needs an entry for every cell; its size is not checked.
void append_symbol_cells(std::string& out, int row, int left, const std::vector<SymbolCell>& cells,
                         const std::vector<CellWrite>& writes, SymbolColourCodes codes, ColoursInForce& in_force) {
  const int columns = static_cast<int>(cells.size());
  int column = 0;
  while (column < columns) {
    if (writes[static_cast<std::size_t>(column)] != CellWrite::changed) {
      ++column;
      continue;
    }
    // A stretch of cells to write, taking in short gaps of unchanged cells.
    int end = column + 1;
    // Changes at 4 and 7 make one stretch that rewrites 5 and 6; at 4 and 8 they make two.
    for (int probe = end; probe < columns && probe - end <= kRewriteGap; ++probe) {
      const CellWrite write = writes[static_cast<std::size_t>(probe)];
      // A stretch stops before a covered cell, however short the gap, since writing on through it
      // would overwrite the text there.
      if (write == CellWrite::covered) break;
      if (write == CellWrite::changed) end = probe + 1;
    }
    append_move(out, row, left + column);
    for (; column < end; ++column) {
      const SymbolCell& cell = cells[static_cast<std::size_t>(column)];
      append_colours(out, cell, codes, in_force);
      append_utf8(out, cell.glyph);
    }
  }
}

}  // namespace platform
