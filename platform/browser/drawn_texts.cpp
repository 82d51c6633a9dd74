#include "platform/browser/drawn_texts.h"

#include <algorithm>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/pc/model.h"

namespace platform {

std::string drawn_text_lines() {
  std::vector<WrittenGlyph> glyphs;
  for (const auto& row : model().graphics_texts.glyphs) {
    for (const WrittenGlyph& glyph : row) {
      if (glyph.order != 0) glyphs.push_back(glyph);
    }
  }
  std::sort(glyphs.begin(), glyphs.end(), [](const WrittenGlyph& a, const WrittenGlyph& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  std::string lines;
  const WrittenGlyph* previous = nullptr;
  for (const WrittenGlyph& glyph : glyphs) {
    if (previous != nullptr) {
      const bool same_run = glyph.top == previous->top && glyph.left <= previous->left + 2 * kGlyphSize;
      if (!same_run) {
        lines += '\n';
      } else if (glyph.left > previous->left + kGlyphSize) {
        lines += ' ';
      }
    }
    append_utf8(lines, cp437_to_unicode(glyph.character));
    previous = &glyph;
  }
  if (!lines.empty()) lines += '\n';
  return lines;
}

}  // namespace platform
