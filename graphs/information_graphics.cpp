// The fixed illustration of the information page: a sample cubic drawn point
// by point at 100 pixels a unit around (320, 250), with its horizontal
// tangents and its change of concavity labelled.
#include <cmath>

#include "calculus/program_state.h"
#include "graphs/view_frame.h"
#include "graphs/views.h"
#include "platform/pc/graphics.h"

namespace calculo {

namespace {

// clang-format off
constexpr FixedDrawing kBackdrop[] = {
    line_from(kDarkGrey, 0, 360, 640, 360),
    line_from(kDarkGrey, 270, 0, 270, 480),
    text_at(kYellow, 0, 0, "Informacion General"),
};
// Three blocks of text 11 rows apart: the maximum at the left edge, the
// minimum right of its tangent, the change of concavity below the curve,
// with a pointer to the circle beside the inflection point.
constexpr FixedDrawing kAnnotations[] = {
    line_from(kRed, 53, 217, 310, 217),   // tangent at the maximum
    line_from(kRed, 320, 281, 460, 281),  // tangent at the minimum
    text_at(kCyan, 280, 375, "Cambio de concavidad"),
    text_at(kCyan, 465, 278, "Minimo"),
    text_at(kCyan, 1, 212, "Maximo"),
    text_at(kDarkGrey, 465, 289, "En este punto la"),
    text_at(kDarkGrey, 1, 223, "En este punto la"),
    text_at(kDarkGrey, 465, 300, "derivada es 0."),
    text_at(kDarkGrey, 1, 234, "derivada es 0."),
    text_at(kDarkGrey, 280, 386, "En este caso de concava a convexa."),
    text_at(kDarkGrey, 280, 397, "En este punto la segunda derivada es 0."),
    text_at(kGreen, 205, 240, "Concava"),
    text_at(kGreen, 345, 255, "Convexa"),
    line_from(kBrown, 295, 245, 283, 370),
    circle_at(kBrown, 295, 245, 4),
};
// clang-format on

// g(x) = 0.4x^3 + 0.2x^2 - 0.6x - 0.1
double sample_curve_value(double x) {
  long double s = extended(0.4) * std::pow(x, 3.0);
  s = s + extended(0.2) * std::pow(x, 2.0);
  s = s + extended(-0.6) * x;
  s = s - extended(0.1);
  return static_cast<double>(s);
}

void draw_sample_curve(ProgramState& state) {
  pc::setcolor(kWhite);
  state.x = -3.0;
  while (state.x < 3.0) {
    state.y = -sample_curve_value(state.x);
    pc::putpixel(pc::to_coord(100 * extended(state.x) + 320), pc::to_coord(100 * extended(state.y) + 250), kWhite);
    state.x = extended(state.x) + 0.01;
  }
}

}  // namespace

void draw_information_graphics(ProgramState& state) {
  draw_fixed(state, kBackdrop);
  draw_sample_curve(state);
  draw_fixed(state, kAnnotations);
}

void show_information_graphics(ProgramState& state) {
  start_graphics(state);
  draw_information_graphics(state);
  close_view();
}

}  // namespace calculo
