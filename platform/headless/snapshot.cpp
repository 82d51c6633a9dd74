#include "platform/headless/snapshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/headless/key_script.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/pc/screen_text.h"
#include "platform/shared/png_writer.h"
#include "platform/shared/staged_file.h"

namespace platform {

namespace {

std::string screen_attributes() {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const auto& row : model().cells) {
    for (const TextCell& cell : row) {
      text += kHex[cell.background & 7];
      text += kHex[cell.foreground & 15];
    }
    text += '\n';
  }
  text += "cursor " + std::to_string(model().cursor_column) + " " + std::to_string(model().cursor_row) + "\n";
  return text;
}

// The pixels as hexadecimal digits, a line a row: 307,680 characters, made
// by arithmetic the compiler turns into vector code, a band of rows at a
// time in one small buffer, so that the program touches a few pages of
// memory for it instead of 75.
void write_screen_pixels(std::FILE* file) {
  constexpr int kBandRows = 48;
  static_assert(kScreenHeight % kBandRows == 0);
  static char band[kBandRows][kScreenWidth + 1];
  for (int top = 0; top < kScreenHeight; top += kBandRows) {
    for (int y = 0; y < kBandRows; ++y) {
      const std::uint8_t* row = model().pixels[top + y];
      char* out = band[y];
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint8_t digit = row[x] & 15;
        out[x] = static_cast<char>('0' + digit + (digit > 9 ? 'A' - '0' - 10 : 0));
      }
      out[kScreenWidth] = '\n';
    }
    std::fwrite(band, 1, sizeof band, file);
  }
}

// Row y of the text screen's picture, from a band of one row of cells made
// when its first row is asked for: the program touches three pages for the
// picture instead of 63.
const std::uint8_t* text_picture_row(int y, void*) {
  static std::uint8_t band[kTextBandCapacity];
  if (y % kCellHeight == 0) render_text_band(y / kCellHeight, band);
  return band + (y % kCellHeight) * kScreenWidth;
}

}  // namespace

void keep_script_from_snapshots(int descriptor) { keep_from_replacing(descriptor, "el archivo de las teclas"); }

bool write_snapshot(const std::string& folder, const std::string& name, std::string* error) {
  if (!valid_snapshot_name(name)) {
    *error = "no es un nombre de imagen: " + name;
    return false;
  }
  const std::string base = folder + "/" + name;
  const bool graphics = model().graphics_mode;
  // Every file is written in full and flushed before any is put in place:
  // a snapshot that fails leaves the earlier one of that name as it was.
  // Their folder is flushed once, after the last.
  StagedFile png, pixels, text, attributes;
  if (!png.open(base + ".png", error)) return false;
  // In graphics mode the picture is the framebuffer itself, no copy; the
  // text screen's is made a row of cells at a time as it is written.
  const bool written =
      graphics ? write_png(png.stream(), &model().pixels[0][0], kScreenWidth, kScreenHeight, error)
               : write_png(png.stream(), text_picture_row, nullptr, kScreenWidth, kTextPictureHeight, error);
  if (!written) {
    *error = shown_value(base + ".png") + ": " + *error;
    return false;
  }
  if (!png.close(error)) return false;
  auto stage = [error](StagedFile& file, const std::string& path, std::string_view content) {
    if (!file.open(path, error)) return false;
    std::fwrite(content.data(), 1, content.size(), file.stream());
    return file.close(error);
  };
  if (graphics) {
    if (!pixels.open(base + ".pix", error)) return false;
    write_screen_pixels(pixels.stream());
    return pixels.close(error) && replace_together({&png, &pixels}, error);
  }
  return stage(text, base + ".txt", screen_text()) && stage(attributes, base + ".attr", screen_attributes()) &&
         replace_together({&png, &text, &attributes}, error);
}

}  // namespace platform
