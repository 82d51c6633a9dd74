// Marks at the exact points, for handouts: over a view's own frame, legend
// and curves, one tangent at each zero, one line or marker at each
// critical point and inflection, and one label per point with its value,
// placed where it covers no other label, no text or line of the frame and
// no legend. A point outside the picture, or one whose label finds no
// room, is listed in a key at the bottom left instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/commands/view_table.h"

namespace calculo {

struct MarkLabel {
  int x_pixel;                   // the column of the point's x
  int left, top, right, bottom;  // the label's pixels, inclusive
  std::string text;
};

struct ExactMarks {
  std::vector<MarkLabel> labels;
  std::vector<std::string> key;  // the lines listing what is not drawn
  int points_inside = 0;         // points whose x falls inside the picture
};

// A polynomial whose view draws the frame and legend alone: no mark, and
// every curve off the screen, at any scale.
extern const std::array<float, 6> kFrameOnly;

// Draws the marks into graphics mode: base (640 × 480 colour indices) is
// the view's frame, legend and curves without marks, which stay over the
// mark lines; frame is the frame and legend alone, which no label covers.
// decimal_comma: the labels' numbers with a decimal comma, "(x; y)".
ExactMarks draw_exact_marks(PictureView view, const std::array<float, 6>& coefficients, int scale,
                            const std::uint8_t* frame, const std::uint8_t* base, bool decimal_comma = false);

}  // namespace calculo
