// The window display: the PC screen in an SDL window, keys from the
// window's keyboard, and the pace of the readouts in graphics mode.
#pragma once

#include "platform/pc/display.h"

namespace platform {

extern const Display window_display;

// The display's functions, for the tests and benchmarks that drive the
// window without the program.
bool window_open();
void window_poll_keys();
void window_shutdown();
// Draws and presents the current picture at once, changed or not.
void window_present_now();
// Sets the size of the window's drawing area in pixels.
void window_resize(int width, int height);

}  // namespace platform
