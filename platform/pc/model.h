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
};

// The model, current: every character the console drew over the graphics
// is in the pixels. The one way to it for displays, snapshots, pictures and
// code that writes pixels itself (which then calls mark_changed). The PC's
// own drawing code goes through platform/pc/text_over_graphics.h.
DisplayModel& model();

// A change that may have touched any pixel.
void mark_changed();

// Has the kernel give the framebuffer's pages to the program in one call,
// the first time only: the first drawing would otherwise take a page fault
// for each page it first reads or writes, some of them twice (read, then
// write). The text records stay as they are: most of their pages are only
// ever read, as zeros, and so cost no memory of their own.
void give_pixel_pages_at_once();

// All pixels black and no graphics texts recorded.
void clear_graphics_memory();

// The state at power-on: text mode, blank light grey on black, cursor
// (1, 1), nothing over the graphics.
void reset_model();

}  // namespace platform
