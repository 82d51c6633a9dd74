// A short message over the top of the picture, in the window's pixels only:
// what the title says, where full screen hides the title. Neither the saved
// pictures nor the display model ever hold it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/shared/clock.h"

namespace platform {

// The bar, in picture pixels: the whole width, this many rows from the top,
// one line of 8x16 text in black on light grey.
inline constexpr int kNoticeHeight = 20;
inline constexpr int kNoticeColumns = 78;  // characters that fit, a margin of one each side

class Notice {
 public:
  // Shows text (UTF-8; cut to what fits) until the given time.
  void show(std::string_view text, Nanoseconds until);
  bool shown() const { return until_ != 0; }
  // When it ends; 0 while nothing is shown.
  Nanoseconds ends_at() const { return until_; }
  // Ends it once its time has come; true when it did, and the picture must
  // be drawn again without it.
  bool expire(Nanoseconds time);
  // Draws the bar over a picture of colour indices, 640 a row, height rows.
  void paint(std::uint8_t* indices, int height) const;

 private:
  std::uint8_t text_[kNoticeColumns] = {};  // CP437
  int length_ = 0;
  Nanoseconds until_ = 0;
};

}  // namespace platform
