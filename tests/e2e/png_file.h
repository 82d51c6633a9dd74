// PNG files as RGB pixels, for comparing the pictures the program writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row
  bool ok() const { return width > 0 && height > 0; }
  std::uint32_t at(int x, int y) const;  // 0xRRGGBB
  bool operator==(const RgbPicture&) const = default;
};

// An empty picture when the file cannot be read as a PNG.
RgbPicture read_png(const std::string& path);

}  // namespace e2e
