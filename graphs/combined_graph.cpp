// Option 5: the function in an upper panel (origin row 120) and the
// derivative in a lower one (origin row 360), with vertical markers where
// f' or f'' is close to 0 and curves coloured by the sign of f'.
#include "calculus/polynomial.h"
#include "calculus/program_state.h"
#include "graphs/marker_sweep.h"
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
  draw_extremum_markers(state, kBlue);
  draw_inflection_markers(state, kRed);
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
