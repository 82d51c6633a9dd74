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
// 640 x picture_height screen, row after row. Each glyph goes to the cell
// its centre lies in; a glyph that follows another on its line (8 pixels
// on) goes to the cell after that one's, so that words stay whole in cells
// narrower than glyphs. A later glyph wins a cell; what falls beyond the
// right edge is left out.
std::vector<OverlayCharacter> place_graphics_texts(const GraphicsTexts& texts, int picture_height, int rows,
                                                   int columns);

// What the terminal shows of the characters, so that a frame rewrites the
// rows whose characters changed even where the picture did not.
class GraphicsTextOverlay {
 public:
  // The characters for the coming frame in area.
  void prepare(const GraphicsTexts& texts, int picture_height, CellArea area, ColourDepth depth);
  // Whether row (0-based in the area) must be written again.
  bool row_changed(int row) const;
  // After the picture's row was written: its characters over it, with the
  // colours reset at the end.
  void append_row(std::string& out, int row);

 private:
  CellArea area_{0, 0, 0, 0};
  ColourDepth depth_ = ColourDepth::ansi16;
  std::vector<OverlayCharacter> wanted_;
  std::vector<OverlayCharacter> shown_;
};

}  // namespace platform
