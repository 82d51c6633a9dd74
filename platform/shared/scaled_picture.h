// The window's picture: the display model as colour indices with the
// blinking text cursor drawn in, scaled into the window's pixels.
#pragma once

#include <cstdint>

#include "platform/shared/geometry.h"

namespace platform {

// The PC text cursor is an underline on these two lines of the 8x16 cell,
// in the foreground colour of the cell under it.
inline constexpr int kCursorFirstLine = 13;
inline constexpr int kCursorLastLine = 14;

// Fills indices (640 a row, room for 640x480) and returns the picture's
// height: 400 in text mode, 480 in graphics mode. The cursor is drawn only
// in text mode and only when cursor_on.
int paint_picture(std::uint8_t* indices, bool cursor_on);

// Scales a 640-wide picture of `height` rows into `place` of a 32-bit
// pixel buffer (pitch pixels a row), nearest pixel, each index turned into
// colours[index]. Writes nothing outside place.
void scale_picture(const std::uint8_t* indices, int height, const std::uint32_t colours[16], std::uint32_t* pixels,
                   int pitch, PictureRect place);

}  // namespace platform
