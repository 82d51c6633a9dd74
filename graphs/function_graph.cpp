// Option 3: the function at the typed scale, with the tangents where it
// crosses the X axis, lines at its critical points, and the curve in white.
// Origin (320, 250); rows grow downward, so plotted values are negated.
#include "calculus/polynomial.h"
#include "calculus/program_state.h"
#include "graphs/abscissa_step.h"
#include "graphs/sweep_end.h"
#include "graphs/tangent_sweep.h"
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

// Where |f(x)| < 0.02: the whole-number label under the axis and the blue
// tangent across the screen, right part then left part.
void mark_crossing(ProgramState& state) {
  state.y = -function_value(state, state.x);
  if (!(-0.02 < state.y && state.y < 0.02)) return;
  state.m = derivative_value(state, state.x);
  pc::itoa(static_cast<int>(state.x), state.escala, 10);
  pc::setcolor(kGreen);
  pc::outtextxy(pc::to_coord(scale(state) * state.x + 323), 253, state.escala);
  pc::setcolor(kBlue);
  sweep_tangent_half(state, +1);
  sweep_tangent_half(state, -1);
}

// The crossings within 150 pixels of the Y axis, right half then left half.
void draw_crossing_tangents(ProgramState& state) {
  const long double step_size = annotation_step(state);
  const AbscissaStep step(step_size), step_back(-step_size);
  const SweepEnd right_end(state, 150, SweepEnd::kRight);
  const SweepEnd left_end(state, 150, SweepEnd::kLeft);
  state.x = 0;
  while (right_end.short_of(state.x) && !key_pressed()) {
    show_abscissa(state);
    mark_crossing(state);
    state.x = step.after(state.x);
  }
  state.x = 0;
  while (left_end.short_of(state.x) && !key_pressed()) {
    show_abscissa(state);
    mark_crossing(state);
    state.x = step_back.after(state.x);  // state.x - step
  }
}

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
