// The picture a person sees, as colour indices: text mode is 640x400
// (8x16 cells, no cursor), graphics mode 640x480.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kPictureCapacity = 640 * 480;

// Fills indices (640 per row) and returns the picture's height, 400 or 480.
int render_picture(std::uint8_t* indices);

// The 16 pixel rows of one row of text cells (0-24) in text mode, 640
// indices each: a text picture a band at a time.
inline constexpr int kTextBandCapacity = 640 * 16;
void render_text_band(int cell_row, std::uint8_t* indices);

}  // namespace platform
