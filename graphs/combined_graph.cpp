// Option 5: the function in an upper panel (origin row 120) and the
// derivative in a lower one (origin row 360), with vertical markers where
// f' or f'' is close to 0 and curves coloured by the sign of f'.
#include "calculus/polynomial.h"
#include "calculus/program_state.h"
#include "graphs/abscissa_step.h"
#include "graphs/sweep_end.h"
#include "graphs/view_frame.h"
#include "graphs/view_stages.h"
#include "graphs/views.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"

namespace calculo {

namespace {

// clang-format off
constexpr FixedDrawing kFrame[] = {
    text_at(kYellow, 475, 115, "eje X"),
    text_at(kYellow, 274, 2, "eje Y"),
    text_at(kYellow, 475, 355, "eje X"),
    text_at(kYellow, 274, 470, "eje Y"),
    text_at(kCyan, 0, 0, "Gráfica de la función y derivada"),
    text_at(kLightBlue, 0, 470, "Escala:"),
    scale_text_at(kLightBlue, 56, 470),
    // Legend: dashes from the bottom one upward, then the texts.
    line_from(kWhite, 620, 474, 640, 474),
    line_from(kYellow, 620, 463, 640, 463),
    line_from(kLightCyan, 620, 452, 640, 452),
    line_from(kLightRed, 620, 441, 640, 441),
    line_from(kBlue, 620, 430, 640, 430),
    line_from(kRed, 620, 419, 640, 419),
    text_at(kDarkGrey, 480, 459, "Func. decreciente"),
    text_at(kDarkGrey, 495, 448, "Deriv. positiva"),
    text_at(kDarkGrey, 495, 437, "Deriv. negativa"),
    text_at(kDarkGrey, 495, 470, "Func. creciente"),
    text_at(kDarkGrey, 495, 426, "Maximo o Minimo"),
    text_at(kDarkGrey, 480, 415, "Cambio concavidad"),
    // The panels.
    text_at(kRed, 30, 105, "Funcion"),
    text_at(kMagenta, 30, 345, "Derivada"),
    line_from(kDarkGrey, 170, 120, 470, 120),
    line_from(kDarkGrey, 320, 0, 320, 230),
    line_from(kDarkGrey, 320, 250, 320, 480),
    line_from(kDarkGrey, 170, 360, 470, 360),
};
// clang-format on

// Whether a marker sweep marks x; each test keeps its value in its own field.
using MarkerTest = bool (*)(ProgramState& state);

bool near_extremum(ProgramState& state) {
  state.y = -derivative_value(state, state.x);
  return -0.08 < state.y && state.y < 0.08;
}

bool near_inflection(ProgramState& state) {
  state.num = second_derivative_value(state, state.x);
  return -0.2 < state.num && state.num < 0.2;
}

// Vertical lines through both panels wherever the test holds, within 160
// pixels of the Y axis from x = -(160 / esc), a whole number; each marker
// moves the sweep on by one more pixel.
void draw_markers(ProgramState& state, int color, MarkerTest marks) {
  pc::setcolor(color);
  const AbscissaStep step(annotation_step(state));
  const long double pixel = 1 / scale(state);
  const SweepEnd end(state, 160, SweepEnd::kRight);
  state.x = -(160 / state.esc);
  while (end.short_of(state.x) && !key_pressed()) {
    show_abscissa(state);
    if (marks(state)) {
      const pc::Coord column = pc::to_coord(320 + scale(state) * state.x);
      pc::line(column, 0, column, 480);
      state.x = state.x + pixel;
    }
    state.x = step.after(state.x);
  }
}

// White where f' > 0, yellow elsewhere; left out when its left end is at or
// below row 230, the panel's lower edge.
void trace_function_panel_segment(ProgramState& state) {
  state.y = -segment_start_value(state, function_value);
  state.m = derivative_value(state, state.x);
  pc::setcolor(state.m > 0 ? kWhite : kYellow);
  scale_segment_ends(state, function_value);
  if (state.alerta != 1 && state.y < 110) draw_segment(state, 120);
}

// Light cyan where f' > 0, light red elsewhere; left out when its left end
// is at or above row 250, the panel's upper edge.
void trace_derivative_panel_segment(ProgramState& state) {
  state.y = -segment_start_value(state, derivative_value);
  pc::setcolor(-state.y > 0 ? kLightCyan : kLightRed);
  scale_segment_ends(state, derivative_value);
  if (state.alerta != 1 && state.y > -110) draw_segment(state, 360);
}

}  // namespace

void draw_combined_graph(ProgramState& state) {
  draw_fixed(state, kFrame);
  draw_markers(state, kBlue, near_extremum);
  draw_markers(state, kRed, near_inflection);
  discard_abort_key(state, 160);
  sweep_halves(state, 160, trace_function_panel_segment);
  sweep_halves(state, 160, trace_derivative_panel_segment);
}

void show_combined_graph(ProgramState& state) {
  ask_scale(state);
  start_graphics(state);
  draw_combined_graph(state);
  close_view();
}

}  // namespace calculo
