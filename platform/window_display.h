// The window display's own functions beyond the display interface, for the
// benchmark: drawing a frame on demand at a chosen window size.
#pragma once

namespace platform {

// Draws and presents the current picture at once, changed or not.
void window_present_now();
// Sets the size of the window's drawing area in pixels.
void window_resize(int width, int height);

}  // namespace platform
