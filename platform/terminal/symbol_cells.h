// A row of symbols as cells, as chafa's canvas holds them (a character and
// two colours each), written so that a frame sends only the cells that
// changed, each colour only where it changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/palette_codes.h"

namespace platform {

// How chafa's canvas holds the colours of its cells: 24 bits (0xRRGGBB), or
// an entry of the terminal's 256 or 16 colours.
enum class SymbolColours { direct, indexed_256, indexed_16 };

struct SymbolCell {
  char32_t glyph;
  std::int32_t foreground, background;
  bool operator==(const SymbolCell&) const = default;
};

// The colours in force on the terminal, as far as they are known.
struct ColoursInForce {
  bool known = false;
  std::int32_t foreground = 0, background = 0;
};

// What a frame does with a cell of a row.
enum class CellWrite : char {
  unchanged,  // the terminal shows it: left alone, or written again in a short gap
  changed,    // written
  covered,    // a text is over it: never written
};

// How the cells' colours are told to the terminal: as held, and a PC
// colour in 24 bits by the palette's code for it.
struct SymbolColourCodes {
  SymbolColours colours;
  const PaletteCodes& palette;
};

// Writes cells[c] at terminal row row, column left + c, for every changed
// c: a cursor move before each stretch, colours where they change.
void append_symbol_cells(std::string& out, int row, int left, const std::vector<SymbolCell>& cells,
                         const std::vector<CellWrite>& writes, SymbolColourCodes codes, ColoursInForce& in_force);

}  // namespace platform
