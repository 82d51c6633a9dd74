/*
 * Decodes a PNG into tightly packed RGB bytes through libpng's simplified API, and reads single
 * pixels back from them.
 */
#include "tests/e2e/png_file.h"

#include <png.h>

#include <cstring>

namespace e2e {

std::uint32_t RgbPicture::at(int x, int y) const {
  // With width 640, pixel (2, 1) starts at (640 + 2) * 3 = 1926; an x past the width lands in a
  // later row.
  const std::uint8_t* pixel = &rgb.at((static_cast<std::size_t>(y) * width + x) * 3);
  return (std::uint32_t{pixel[0]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[2];
}

RgbPicture read_png(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  RgbPicture picture;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  // Set before PNG_IMAGE_SIZE, which computes the buffer size from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return picture;
  }
  // Filled only after a full decode, so a failed one returns 0 by 0.
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb = std::move(rgb);
  return picture;
}

}  // namespace e2e
