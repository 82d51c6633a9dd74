#include "platform/pc/model.h"

#include <cstdint>
#include <cstring>

#include "platform/pc/text_over_graphics.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {

// Zero at start, as the screen's memory is: kept apart from the flags
// below so that it takes no room in the program's file.
DisplayModel the_model;

// What is known of the model's memory.
struct ModelMemory {
  // True while the pixels and the graphics texts are known to be all zero,
  // as they are at start: no one has had the model for drawing since.
  // Clearing them again would give each of their pages to the program for
  // nothing.
  bool pixels_clear = true;
  bool pixel_pages_given = false;
};
ModelMemory memory;

}  // namespace

DisplayModel& model() {
  settle_waiting_text();
  memory.pixels_clear = false;
  return the_model;
}

DisplayModel& model_as_it_stands() { return the_model; }

void note_pixels_drawn() { memory.pixels_clear = false; }

void mark_changed() { model(), count_changes(1, false); }

void clear_graphics_memory() {
  if (text_pixels_waiting()) {  // drawn, then cleared with the rest
    settle_waiting_text();
    memory.pixels_clear = false;
  }
  if (!memory.pixels_clear) {
    std::memset(the_model.pixels, 0, sizeof the_model.pixels);
    std::memset(&the_model.graphics_texts, 0, sizeof the_model.graphics_texts);
    memory.pixels_clear = true;
  }
}

void give_pixel_pages_at_once() {
#if defined(MADV_POPULATE_WRITE)
  if (memory.pixel_pages_given) return;
  memory.pixel_pages_given = true;
  constexpr std::uintptr_t kPage = 4096;  // the smallest page: a larger one is covered too
  const auto first = reinterpret_cast<std::uintptr_t>(the_model.pixels);
  const auto start = first & ~(kPage - 1);
  const auto end = (first + sizeof the_model.pixels + kPage - 1) & ~(kPage - 1);
  // A kernel that does not know the advice refuses it; the pages then come
  // one fault at a time, as they would have.
  madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#endif
}

void reset_model() {
  reset_text_over_graphics();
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
  count_changes(1, true);
}

}  // namespace platform
