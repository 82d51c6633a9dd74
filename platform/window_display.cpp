// Placeholder until the window display lands.
#include <cstdio>

#include "platform/display.h"

namespace platform {
bool window_open() {
  std::fprintf(stderr, "calculo: the window display is not available yet\n");
  return false;
}
void window_poll_keys() {}
void window_wait_for_key() {}
void window_graphics_text_written() {}
void window_shutdown() {}
}  // namespace platform
