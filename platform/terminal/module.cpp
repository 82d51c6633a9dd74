// The entry point of calculo-terminal.so.
#include "platform/terminal/terminal.h"

extern "C" __attribute__((visibility("default"))) const platform::Display* calculo_display_module() {
  return &platform::terminal_display;
}
