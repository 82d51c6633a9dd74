// The emulated PC screen: 80x25 text cells, a 640x480 framebuffer of colour
// indices, and which of the two is on display. Displays only read it.
#pragma once

#include <cstdint>

#include "platform/pc/graphics_texts.h"

namespace platform {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kTextPictureHeight = kTextRows * kCellHeight;  // 400

struct Rgb {
  std::uint8_t red, green, blue;
};

// The 16 PC colours, the same in the window, the terminal and every PNG.
inline constexpr Rgb kPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

struct TextCell {
  std::uint8_t character;   // CP437 code
  std::uint8_t foreground;  // 0-15
  std::uint8_t background;  // 0-7
};

struct DisplayModel {
  TextCell cells[kTextRows][kTextColumns];
  int cursor_column;        // 1-80
  int cursor_row;           // 1-25
  std::uint8_t foreground;  // colours in force for cprintf and clrscr
  std::uint8_t background;
  bool graphics_mode;
  std::uint8_t pixels[kScreenHeight][kScreenWidth];
  std::uint8_t graphics_color;  // current colour of line, outtextxy, circle
  // The characters among the pixels, emptied with them.
  GraphicsTexts graphics_texts;
  // Bumped by every change a person could see; displays compare it to
  // decide whether to present.
  std::uint64_t generation;
  // Equal to generation while the characters that the console drew over the
  // graphics are known to be intact, so that a readout redraws only the
  // cells whose character changed.
  std::uint64_t text_cells_generation;
};

// The model as displays, snapshots and drawings see it: the console's
// characters still waiting to be put into the pixels are put there first.
DisplayModel& model();
// The model for code that reads and writes no pixels (the cursor, the text
// cells, colours, the generations, the characters' records): the console's
// characters over the graphics stay waiting.
DisplayModel& text_model();

// Console characters drawn over the graphics whose pixels are put into the
// framebuffer only when anything else looks at or draws on the model: an
// unpaced sweep shows its abscissa thousands of times in a row with no one
// to see it. Kept by the graphics surface.
extern bool console_pixels_waiting;
[[gnu::cold]] void put_waiting_console_pixels();
// While they wait, the pixels their cells cover lie within this rectangle.
struct PixelArea {
  std::int64_t left, top, right, bottom;
};
extern PixelArea waiting_console_area;
// Whether the cells of the waiting characters could meet the rectangle.
inline bool waiting_console_pixels_meet(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  const PixelArea& area = waiting_console_area;
  return left <= area.right && right >= area.left && top <= area.bottom && bottom >= area.top;
}
// True while the pixels and the graphics texts are known to be all zero, as
// they are at start: no one has had the model for drawing since. Clearing
// them again would give each of their pages to the program for nothing.
extern bool graphics_memory_clear;

// The model for a drawing that writes pixels only within the rectangle
// between the corners (x1, y1) and (x2, y2), in either order, inclusive (it
// may reach off the screen), and reads none: the waiting console characters
// are put in place first only where their cells could meet it, since what
// is drawn apart from them is the same drawn before or after them.
// Inline: every line of a sweep starts here.
inline DisplayModel& model_for_drawing(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  if (console_pixels_waiting &&
      waiting_console_pixels_meet(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1)) {
    put_waiting_console_pixels();
  }
  graphics_memory_clear = false;
  return text_model();
}

// Has the kernel give the model's pages to the program in one call, the
// first time only: the first drawing would otherwise take a page fault for
// each page it first reads or writes, some of them twice (read, then write).
void give_model_pages_at_once();

// All pixels black and no graphics texts recorded.
void clear_graphics_memory();

// The state at power-on: text mode, blank light grey on black, cursor (1, 1).
void reset_model();

// A change that may have touched any pixel; code that writes the pixels
// itself must call it.
inline void mark_changed() { ++model().generation; }

// A change that leaves every pixel as it was: the cursor, the text cells.
inline void mark_changed_without_pixels() {
  DisplayModel& m = text_model();
  const bool intact = m.text_cells_generation == m.generation;
  ++m.generation;
  if (intact) m.text_cells_generation = m.generation;
}

}  // namespace platform
