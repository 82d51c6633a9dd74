// The unit segments of a sweep along one row, drawn one at a time between
// key tests: each lights the pixels that pc::line(left, row, right, row)
// lights and records the change as it does.
//
// At a key test a display only pushes keys and reads the screen, so along
// a sweep the colour and the graphics mode stay, and the console's
// characters over the graphics change only where the screen is first read
// (waiting ones put in place). The first segment is drawn by pc::line; after
// it, whether the row's segments can touch a character is known for the
// whole sweep, and the rest are lit without asking again. Characters still
// waiting then may be put in place, and so become known, at any test by a
// display that reads the screen, so the question counts them as known
// already; where the sweep's row could meet them, each segment goes by
// pc::line, which puts them in place as the loop would, until they are.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/text_over_graphics.h"

namespace platform {

class RowUnits {
 public:
  // Every segment of the sweep lies within [span_left, span_right].
  RowUnits(pc::Coord row, pc::Coord span_left, pc::Coord span_right)
      : row_(row), span_left_(span_left), span_right_(span_right) {}

  // left <= right.
  void draw(pc::Coord left, pc::Coord right) {
    if (by_line_ && (!started_ || !text_pixels_waiting() || waiting_text_meets({left, row_, right, row_})))
        [[unlikely]] {
      draw_by_line(left, right);
      return;
    }
    if (!visible_) return;
    left = std::max<pc::Coord>(left, 0);
    right = std::min<pc::Coord>(right, kScreenWidth - 1);
    if (left > right) return;
    std::uint8_t* pixel = &model_as_it_stands().pixels[row_][left];
    if (right - left <= 1) {  // scale 1: two pixels, no call
      pixel[0] = color_;
      pixel[right - left] = color_;
    } else {
      std::memset(pixel, color_, static_cast<std::size_t>(right - left + 1));
    }
    if (over_text_) {
      mark_pixels_changed(left, row_, right, row_);
    } else {
      mark_changed_without_pixels();
    }
  }

 private:
  void draw_by_line(pc::Coord left, pc::Coord right) {
    pc::line(left, row_, right, row_);
    by_line_ = waiting_text_meets({span_left_, row_, span_right_, row_});
    const DisplayModel& m = model_as_it_stands();
    visible_ = m.graphics_mode && row_ >= 0 && row_ < kScreenHeight;
    color_ = m.graphics_color;
    over_text_ = pixels_over_text_known_by_now_or_later(std::max<pc::Coord>(span_left_, 0), row_,
                                                        std::min<pc::Coord>(span_right_, kScreenWidth - 1), row_);
    started_ = true;
  }

  pc::Coord row_, span_left_, span_right_;
  bool started_ = false;
  // Whether the next segment may be one that must go by pc::line.
  bool by_line_ = true;
  bool visible_ = false;
  bool over_text_ = true;
  std::uint8_t color_ = 0;
};

}  // namespace platform
