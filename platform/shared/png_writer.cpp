#include "platform/shared/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/pc/model.h"
#include "platform/shared/error_reason.h"

namespace platform {

namespace {

// libpng's own handlers print a line of their own before ours; the reason
// is in errno.
[[noreturn]] void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

}  // namespace

bool write_png(std::FILE* file, PngRowSource row_source, void* context, int width, int height, std::string* error,
               const Rgb (&palette)[16]) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    *error = error_reason(ENOMEM);
    return false;
  }
  // Made before the jump point: a libpng error jumps back past everything
  // made after it, destructors included.
  std::vector<png_byte> packed(static_cast<std::size_t>(width + 1) / 2);
  errno = 0;  // a failed write (a full disk) leaves its reason here
  if (setjmp(png_jmpbuf(png))) {
    const int reason = errno;
    png_destroy_write_struct(&png, &info);
    *error = reason != 0 ? error_reason(reason) : "no se pudo escribir la imagen PNG";
    return false;
  }
  png_init_io(png, file);
  // Speed first: tests and scripts write hundreds of these, and the pictures
  // are mostly flat colour, which the fastest level packs nearly as well,
  // with a few rows of window and a small hash (a quarter of the memory).
  png_set_compression_level(png, 1);
  png_set_compression_mem_level(png, 4);
  png_set_compression_window_bits(png, 12);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int index = 0; index < 16; ++index) {
    colours[index] = png_color{palette[index].red, palette[index].green, palette[index].blue};
  }
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  // Two pixels a byte, the left one in the high half, packed here: a plain
  // loop the compiler vectorises, where libpng's own packing goes a pixel
  // at a time.
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* pixels = row_source(row, context);
    for (int pair = 0; pair < width / 2; ++pair) {
      packed[pair] = static_cast<png_byte>(((pixels[2 * pair] & 15) << 4) | (pixels[2 * pair + 1] & 15));
    }
    if (width % 2 != 0) packed[width / 2] = static_cast<png_byte>((pixels[width - 1] & 15) << 4);
    png_write_row(png, packed.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool write_png(std::FILE* file, const std::uint8_t* indices, int width, int height, std::string* error,
               const Rgb (&palette)[16]) {
  struct Picture {
    const std::uint8_t* indices;
    int width;
  } picture{indices, width};
  auto row = [](int y, void* context) {
    const auto* whole = static_cast<const Picture*>(context);
    return whole->indices + static_cast<std::size_t>(y) * whole->width;
  };
  return write_png(file, row, &picture, width, height, error, palette);
}

}  // namespace platform
