#include "platform/pc/model.h"

#include <cstring>

namespace platform {

namespace {
DisplayModel the_model;
}  // namespace

bool graphics_memory_clear = true;

DisplayModel& model() {
  if (console_pixels_waiting) [[unlikely]]
    put_waiting_console_pixels();
  graphics_memory_clear = false;
  return the_model;
}

DisplayModel& text_model() { return the_model; }

void clear_graphics_memory() {
  if (console_pixels_waiting) {  // drawn, then cleared with the rest
    put_waiting_console_pixels();
    graphics_memory_clear = false;
  }
  if (!graphics_memory_clear) {
    std::memset(the_model.pixels, 0, sizeof the_model.pixels);
    std::memset(&the_model.graphics_texts, 0, sizeof the_model.graphics_texts);
    graphics_memory_clear = true;
  }
}

void reset_model() {
  clear_graphics_memory();
  DisplayModel& m = the_model;
  for (auto& row : m.cells) {
    for (auto& cell : row) cell = TextCell{' ', 7, 0};
  }
  m.cursor_column = 1;
  m.cursor_row = 1;
  m.foreground = 7;
  m.background = 0;
  m.graphics_mode = false;
  m.graphics_color = 15;
  ++m.generation;
  // No character is over the graphics, so none can have been touched: as at
  // power-on, whatever came before.
  m.text_cells_generation = m.generation;
}

}  // namespace platform
