#include "app/commands/print_png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace calculo {

const platform::Rgb kPrintPalette[16] = {
    {0xFF, 0xFF, 0xFF},  // 0 black: the paper
    {0x00, 0x00, 0xAA},  // 1 blue
    {0x00, 0x80, 0x00},  // 2 green, darker
    {0x00, 0x70, 0x70},  // 3 cyan, a dark teal
    {0xAA, 0x00, 0x00},  // 4 red
    {0x90, 0x00, 0x90},  // 5 magenta
    {0x80, 0x40, 0x00},  // 6 brown
    {0xA0, 0xA0, 0xA0},  // 7 light grey, a paler grey
    {0x70, 0x70, 0x70},  // 8 dark grey, a middle grey apart from black
    {0x30, 0x60, 0xFF},  // 9 light blue
    {0x30, 0xA0, 0x30},  // 10 light green, a leaf green
    {0x00, 0x88, 0xCC},  // 11 light cyan, a sea blue
    {0xE0, 0x30, 0x30},  // 12 light red
    {0xC0, 0x30, 0xC0},  // 13 light magenta
    {0xB0, 0x80, 0x00},  // 14 yellow, an ochre
    {0x00, 0x00, 0x00},  // 15 white: the curves, black ink
};

bool write_print_png(const char* path, const std::uint8_t* indices, int width, int height, std::string* error) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) {
    *error = std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(file);
    *error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    *error = "the PNG could not be written";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int index = 0; index < 16; ++index) {
    palette[index] = png_color{kPrintPalette[index].red, kPrintPalette[index].green, kPrintPalette[index].blue};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  png_set_packing(png);
  for (int row = 0; row < height; ++row) png_write_row(png, const_cast<png_bytep>(indices + row * width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace calculo
