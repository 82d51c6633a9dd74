// Option 3: the function at the typed scale, with the tangents where it
// crosses the X axis, lines at its critical points, and the curve in white.
// Origin (320, 250); rows grow downward, so plotted values are negated.
#include "calculus/polynomial.h"
#include "calculus/program_state.h"
#include "graphs/crossing_sweep.h"
#include "graphs/view_frame.h"
#include "graphs/view_stages.h"
#include "graphs/views.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"

namespace calculo {

namespace {

// clang-format off
constexpr FixedDrawing kFrame[] = {
    text_at(kYellow, 600, 260, "eje X"),
    text_at(kYellow, 270, 10, "eje Y"),
    text_at(kCyan, 0, 0, "Gráfica de la función"),
    text_at(kGreen, 323, 253, "0"),
    text_at(kLightBlue, 0, 470, "Escala:"),
    scale_text_at(kLightBlue, 56, 470),
    line_from(kDarkGrey, 0, 250, 640, 250),
    line_from(kDarkGrey, 320, 0, 320, 480),
};
constexpr FixedDrawing kTangentLegend[] = {
    line_from(kBlue, 620, 474, 640, 474),
    text_at(kDarkGrey, 424, 470, "Tangentes a cortes con X"),
};
// The axes again, over the tangents and critical lines.
constexpr FixedDrawing kAxesAndCriticalLegend[] = {
    line_from(kDarkGrey, 0, 250, 640, 250),
    line_from(kDarkGrey, 320, 0, 320, 480),
    line_from(kRed, 620, 463, 640, 463),
    text_at(kDarkGrey, 505, 459, "Ptos. críticos"),
};
// clang-format on

// A half stops drawing for good once |f| passes 500 at a segment's left end.
void trace_function_segment(ProgramState& state) {
  state.y = -segment_start_value(state, function_value);
  scale_segment_ends(state, function_value);
  if (state.alerta != 1) draw_segment(state, 250);
}

}  // namespace

void draw_function_graph(ProgramState& state) {
  draw_fixed(state, kFrame);
  draw_crossing_tangents(state);
  draw_fixed(state, kTangentLegend);
  // Critical points: where the curve is flat, at the height of the curve.
  draw_flat_lines(state, 150, kFirstDerivative, function_value);
  discard_abort_key(state, 150);
  draw_fixed(state, kAxesAndCriticalLegend);
  pc::setcolor(kWhite);
  sweep_halves(state, 320, trace_function_segment);
}

void show_function_graph(ProgramState& state) {
  ask_scale(state);
  start_graphics(state);
  draw_function_graph(state);
  close_view();
}

}  // namespace calculo
