#include "platform/shared/geometry.h"

namespace platform {

int start_scale(int usable_width, int usable_height) {
  for (int scale = kLargestStartScale; scale > 1; --scale) {
    if (kPictureWidth * scale <= usable_width && kPictureHeight * scale <= usable_height) return scale;
  }
  return 1;
}

PictureRect letterbox(int output_width, int output_height) {
  if (output_width <= 0 || output_height <= 0) return PictureRect{0, 0, 0, 0};
  // Compare width/height with 4/3 in whole numbers.
  const long long width = output_width;
  const long long height = output_height;
  PictureRect rect{};
  if (width * 3 > height * 4) {  // wider than 4:3: bars left and right
    rect.height = output_height;
    rect.width = static_cast<int>(height * 4 / 3);
  } else {  // taller: bars above and below
    rect.width = output_width;
    rect.height = static_cast<int>(width * 3 / 4);
  }
  rect.x = (output_width - rect.width) / 2;
  rect.y = (output_height - rect.height) / 2;
  return rect;
}

}  // namespace platform
