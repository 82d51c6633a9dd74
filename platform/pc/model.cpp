#include "platform/pc/model.h"

#include <cstring>

namespace platform {

namespace {
DisplayModel the_model;
}

DisplayModel& model() { return the_model; }

void reset_model() {
  DisplayModel& m = the_model;
  for (auto& row : m.cells) {
    for (auto& cell : row) cell = TextCell{' ', 7, 0};
  }
  m.cursor_column = 1;
  m.cursor_row = 1;
  m.foreground = 7;
  m.background = 0;
  m.graphics_mode = false;
  std::memset(m.pixels, 0, sizeof m.pixels);
  std::memset(&m.graphics_texts, 0, sizeof m.graphics_texts);
  m.graphics_color = 15;
  ++m.generation;
}

}  // namespace platform
