// Which characters the graphics screen's texts put where, kept beside their
// pixels: a display too coarse to show 8-pixel glyphs as pixels can write
// them as characters instead. Fixed size, part of the display model.
#pragma once

#include <cstdint>

namespace platform {

// outtextxy's 8x8 glyphs, one slot for each 8x8 position of the screen.
inline constexpr int kGlyphSize = 8;
inline constexpr int kGlyphColumns = 640 / kGlyphSize;  // 80
inline constexpr int kGlyphRows = 480 / kGlyphSize;     // 60
// The console's 8x16 cells while graphics mode is on.
inline constexpr int kGraphicsCellColumns = 640 / 8;  // 80
inline constexpr int kGraphicsCellRows = 480 / 16;    // 30

struct WrittenGlyph {
  std::int16_t left, top;  // pixel of the glyph's top-left corner
  std::uint8_t character;  // CP437 code
  std::uint8_t colour;     // 0-15
  // When it was written: later glyphs have larger numbers; 0 is an empty
  // slot.
  std::uint32_t order;
};

struct GraphicsTexts {
  // By the 8x8 position nearest the glyph's top-left corner (the one its
  // centre lies in); the last glyph written there wins.
  WrittenGlyph glyphs[kGlyphRows][kGlyphColumns];
  // By text cell; a blank written there empties the slot, as it blanks the
  // cell's pixels.
  WrittenGlyph cells[kGraphicsCellRows][kGraphicsCellColumns];
  std::uint32_t next_order;
};

}  // namespace platform
