#include "platform/browser/drawn_texts.h"

#include "platform/pc/cp437.h"
#include "platform/pc/model.h"

namespace platform {

std::string drawn_text_lines() {
  std::string lines;
  // Slot by slot, as a person reads: a row of slots holds the glyphs whose
  // corners lie within the same 8 pixels of height.
  for (const auto& row : model().graphics_texts.glyphs) {
    int last_column = -1;
    for (int column = 0; column < kGlyphColumns; ++column) {
      const WrittenGlyph& glyph = row[column];
      if (glyph.order == 0) continue;
      if (last_column >= 0 && column > last_column + 2) {
        lines += '\n';
      } else if (last_column >= 0 && column == last_column + 2) {
        lines += ' ';
      }
      append_utf8(lines, cp437_to_unicode(glyph.character));
      last_column = column;
    }
    if (last_column >= 0) lines += '\n';
  }
  return lines;
}

}  // namespace platform
