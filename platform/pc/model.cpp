#include "platform/pc/model.h"

#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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

void give_model_pages_at_once() {
#if defined(MADV_POPULATE_WRITE)
  static bool given = false;
  if (given) return;
  given = true;
  constexpr std::uintptr_t kPage = 4096;  // the smallest page: a larger one is covered too
  const auto start = reinterpret_cast<std::uintptr_t>(&the_model) & ~(kPage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(&the_model) + sizeof the_model + kPage - 1) & ~(kPage - 1);
  // A kernel that does not know the advice refuses it; the pages then come
  // one fault at a time, as they would have.
  madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#endif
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
