// Where the picture goes in the window: a 4:3 picture of 640x480 (text mode
// is 640x400 stretched to the same size), whole multiples of it for the
// first size, letterboxed in black at any other size.
#pragma once

namespace platform {

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 480;
inline constexpr int kLargestStartScale = 3;

struct PictureRect {
  int x, y, width, height;
};

// The largest whole multiple (1 to 3) of 640x480 that fits the usable
// area of the screen; 1 when not even that fits.
int start_scale(int usable_width, int usable_height);

// The largest 4:3 rectangle centred in an output of that size.
PictureRect letterbox(int output_width, int output_height);

}  // namespace platform
