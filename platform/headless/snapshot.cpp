#include "platform/headless/snapshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/pc/cp437.h"
#include "platform/pc/model.h"
#include "platform/headless/key_script.h"
#include "platform/shared/png_writer.h"
#include "platform/pc/picture.h"

namespace platform {

namespace {

bool write_text_file(const std::string& path, const std::string& text, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string screen_text() {
  std::string text;
  for (const auto& row : model().cells) {
    for (const TextCell& cell : row) append_utf8(text, cell.character == 0 ? U' ' : cp437_to_unicode(cell.character));
    text += '\n';
  }
  return text;
}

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

std::string screen_pixels() {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve((kScreenWidth + 1) * kScreenHeight);
  for (const auto& row : model().pixels) {
    for (std::uint8_t pixel : row) text += kHex[pixel & 15];
    text += '\n';
  }
  return text;
}

}  // namespace

bool write_snapshot(const std::string& folder, const std::string& name, std::string* error) {
  if (!valid_snapshot_name(name)) {
    *error = "not a snapshot name: " + name;
    return false;
  }
  const std::string base = folder + "/" + name;
  static std::uint8_t picture[kPictureCapacity];
  const int height = render_picture(picture);
  if (!write_png((base + ".png").c_str(), picture, kScreenWidth, height, error)) {
    *error = base + ".png: " + *error;
    return false;
  }
  if (model().graphics_mode) return write_text_file(base + ".pix", screen_pixels(), error);
  return write_text_file(base + ".txt", screen_text(), error) &&
         write_text_file(base + ".attr", screen_attributes(), error);
}

}  // namespace platform
