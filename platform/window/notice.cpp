/*
 * Holds one message as CP437 codes with the time it ends, and draws it as a bar over rows of
 * colour indices. until_ is the only switch: show sets it, expire clears it once the time has
 * come, and paint draws nothing while it is 0.
 */
#include "platform/window/notice.h"

#include <cstring>

#include "platform/pc/cp437.h"
#include "platform/pc/fonts.h"
#include "platform/pc/model.h"

namespace platform {

namespace {

constexpr std::uint8_t kBarColour = 7;
constexpr std::uint8_t kTextColour = 0;
constexpr int kTextLeft = kCellWidth;
constexpr int kTextTop = (kNoticeHeight - kCellHeight) / 2;

}  // namespace

void Notice::show(std::string_view text, Nanoseconds until) {
  // Converted whole, then cut: a character is never split.
  std::uint8_t codes[kNoticeColumns * 4];
  const std::size_t length = utf8_to_cp437(text.data(), text.size(), codes, sizeof codes);
  length_ = static_cast<int>(length < kNoticeColumns ? length : kNoticeColumns);
  std::memcpy(text_, codes, static_cast<std::size_t>(length_));
  // Zero means nothing is shown, so a time of 0 or less is stored as 1.
  until_ = until > 0 ? until : 1;
}

bool Notice::expire(Nanoseconds time) {
  if (until_ == 0 || time < until_) return false;
  until_ = 0;
  return true;
}

void Notice::paint(std::uint8_t* indices, int height) const {
  if (until_ == 0) return;
  // A picture lower than the bar gets only its own rows, so neither the fill nor the glyph lines
  // write past it.
  const int rows = kNoticeHeight < height ? kNoticeHeight : height;
  std::memset(indices, kBarColour, static_cast<std::size_t>(rows) * kScreenWidth);
  for (int index = 0; index < length_; ++index) {
    const std::uint8_t* glyph = kFont8x16[text_[index]];
    for (int line = 0; line < kCellHeight && kTextTop + line < rows; ++line) {
      std::uint8_t* pixel = indices + (kTextTop + line) * kScreenWidth + kTextLeft + index * kCellWidth;
      for (int column = 0; column < kCellWidth; ++column) {
        if (glyph[line] & (0x80 >> column)) pixel[column] = kTextColour;
      }
    }
  }
}

}  // namespace platform
