// Placeholder until the terminal display lands.
#include <cstdio>

#include "platform/display.h"

namespace platform {
bool terminal_open() {
  std::fprintf(stderr, "calculo: the terminal display is not available yet\n");
  return false;
}
void terminal_poll_keys() {}
void terminal_wait_for_key() {}
void terminal_graphics_text_written() {}
void terminal_shutdown() {}
}  // namespace platform
