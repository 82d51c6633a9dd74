// A row of symbols as cells: chafa's printed row taken apart into its
// characters and their colours, so that a frame sends only the cells that
// changed, each colour only where it changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SymbolCell {
  // The Select Graphic Rendition parameters of each colour ("38;2;0;0;170",
  // "94", ...); empty for the terminal's own.
  std::string foreground, background;
  std::string glyph;  // one character, UTF-8
  bool operator==(const SymbolCell&) const = default;
};

// The cells of a printed row; false, leaving cells as they may be, when the
// row holds anything but colours and characters, or not columns of them.
bool parse_symbol_row(std::string_view printed, int columns, std::vector<SymbolCell>& cells);

// The colours in force on the terminal, as far as they are known.
struct ColoursInForce {
  bool known = false;
  std::string foreground, background;
};

// What a frame does with a cell of a row.
enum class CellWrite : char {
  unchanged,  // the terminal shows it: left alone, or written again in a short gap
  changed,    // written
  covered,    // a text is over it: never written
};

// Writes cells[c] at terminal row row, column left + c, for every changed
// c: a cursor move before each stretch, colours where they change.
void append_symbol_cells(std::string& out, int row, int left, const std::vector<SymbolCell>& cells,
                         const std::vector<CellWrite>& writes, ColoursInForce& in_force);

}  // namespace platform
