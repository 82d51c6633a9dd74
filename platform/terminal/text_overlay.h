// The graphics screen's texts (titles, legends, labels, the readout) as
// terminal characters over a picture drawn in symbols, where 8-pixel glyphs
// would only be blobs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/graphics_texts.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/screen.h"

namespace platform {

struct OverlayCharacter {
  std::uint8_t character;  // CP437 code; 0: no character, the picture shows
  std::uint8_t colour;     // PC colour 0-15
  bool operator==(const OverlayCharacter&) const = default;
};

// The characters of texts on a picture of rows x columns cells showing the
// 640 x picture_height screen, row after row. A text starts in the cell its
// first glyph's centre lies in and takes one cell a glyph from there (its
// spaces too), so that words stay whole in cells narrower than glyphs; a
// line of text whose row another line has taken moves one row toward the
// middle when that row is free. A later glyph wins a cell; what falls beyond
// the right edge is left out. The other cells the glyphs' pixels fall in,
// which would show blobs of them, are blanks.
std::vector<OverlayCharacter> place_graphics_texts(const GraphicsTexts& texts, int picture_height, int rows,
                                                   int columns);

// What the terminal shows of the characters, so that a frame rewrites the
// rows whose characters changed even where the picture did not.
class GraphicsTextOverlay {
 public:
  // The characters for the coming frame in area.
  void prepare(const GraphicsTexts& texts, int picture_height, CellArea area);
  // Whether row (0-based in the area) must be written again.
  bool row_changed(int row) const;
  // Whether a character of the coming frame stands at row and column, and
  // whether one stands there on the terminal now (or may: nothing known).
  bool wants_text(int row, int column) const;
  bool shows_text(int row, int column) const;
  // After the picture's row was written: its characters over it in the
  // codes' colours, with the colours reset at the end.
  void append_row(std::string& out, int row, const PaletteCodes& codes);

 private:
  CellArea area_{0, 0, 0, 0};
  std::vector<OverlayCharacter> wanted_;
  std::vector<OverlayCharacter> shown_;
};

}  // namespace platform
