// The entry point of calculo-window.so.
#include "platform/window/window.h"

extern "C" __attribute__((visibility("default"))) const platform::Display* calculo_display_module() {
  return &platform::window_display;
}
