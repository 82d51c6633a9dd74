#include "platform/headless/snapshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/headless/key_script.h"
#include "platform/pc/cp437.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/shared/png_writer.h"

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
  // Sized once and filled in place: a snapshot holds 307,680 of these.
  std::string text(static_cast<std::size_t>(kScreenWidth + 1) * kScreenHeight, '\n');
  char* out = text.data();
  for (const auto& row : model().pixels) {
    for (std::uint8_t pixel : row) *out++ = kHex[pixel & 15];
    ++out;  // the line feed already there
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
  // In graphics mode the picture is the framebuffer itself: no copy.
  static std::uint8_t text_picture[kPictureCapacity];
  const bool graphics = model().graphics_mode;
  const std::uint8_t* picture = graphics ? &model().pixels[0][0] : text_picture;
  const int height = graphics ? kScreenHeight : render_picture(text_picture);
  if (!write_png((base + ".png").c_str(), picture, kScreenWidth, height, error)) {
    *error = base + ".png: " + *error;
    return false;
  }
  if (graphics) return write_text_file(base + ".pix", screen_pixels(), error);
  return write_text_file(base + ".txt", screen_text(), error) &&
         write_text_file(base + ".attr", screen_attributes(), error);
}

}  // namespace platform
