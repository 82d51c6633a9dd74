// The window's picture: the display model in 32-bit pixels (0xAARRGGBB),
// with the blinking text cursor drawn in.
#pragma once

#include <cstdint>

namespace platform {

// The PC text cursor is an underline on these two lines of the 8x16 cell,
// in the foreground colour of the cell under it.
inline constexpr int kCursorFirstLine = 13;
inline constexpr int kCursorLastLine = 14;

std::uint32_t argb_of(int colour_index);

// Fills 640 pixels a row, pitch pixels apart, and returns the picture's
// height: 400 in text mode, 480 in graphics mode. The cursor is drawn only
// in text mode and only when cursor_on.
int paint_window_picture(std::uint32_t* pixels, int pitch, bool cursor_on);

}  // namespace platform
