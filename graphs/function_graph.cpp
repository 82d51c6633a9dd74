// Option 3: the function at the typed scale, with the tangents where it
// crosses the X axis, lines at its critical points, and the curve in white.
// Origin (320, 250); rows grow downward, so plotted values are negated.
#include <cmath>

#include "calculus/polynomial.h"
#include "calculus/program_state.h"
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

// The heights of the tangent m * (X - x) at the whole abscissas i and i + 1.
void set_tangent_heights(ProgramState& state) {
  const long double m = state.m;
  state.j = -scale(state) * (m * state.i - m * state.x);
  state.j1 = -scale(state) * (m * (state.i + 1) - m * state.x);
}

// One unit of the tangent, from the whole abscissa i to i + 1.
void draw_tangent_segment(ProgramState& state) {
  set_tangent_heights(state);
  pc::line(pc::to_coord(scale(state) * state.i + 320), pc::to_coord(extended(state.j) + 250),
           pc::to_coord(scale(state) * (state.i + 1) + 320), pc::to_coord(extended(state.j1) + 250));
}

// Whether every height the tangent takes on screen, at most 320 + esc
// pixels from x, is within 2^-59 of 0: then j + 250 rounds to 250 at each
// of them, and the tangent is a row sweep along row 250.
bool tangent_flat(const ProgramState& state) {
  return std::fabs(state.m) * (320.0 + state.esc * (1.0 + std::fabs(state.x))) <= 0x1p-60;
}

// A half of a flat tangent; j and j1 are left as its last segment sets them.
void sweep_flat_tangent(ProgramState& state, int step) {
  if (sweep_row(state, 250, step) == 0) return;
  const double end = state.i;
  state.i = end - step;
  set_tangent_heights(state);
  state.i = end;
}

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
  if (tangent_flat(state)) {
    state.i = 0;
    sweep_flat_tangent(state, +1);
    state.i = 0;
    sweep_flat_tangent(state, -1);
    return;
  }
  state.i = 0;
  while (scale(state) * state.i < 320 && !key_pressed()) {
    draw_tangent_segment(state);
    state.i = state.i + 1;
  }
  state.i = 0;
  while (scale(state) * state.i > -320 && !key_pressed()) {
    draw_tangent_segment(state);
    state.i = state.i - 1;
  }
}

// The crossings within 150 pixels of the Y axis, right half then left half.
void draw_crossing_tangents(ProgramState& state) {
  state.x = 0;
  while (scale(state) * state.x < 150 && !key_pressed()) {
    show_abscissa(state);
    mark_crossing(state);
    state.x = state.x + 0.03 / scale(state);
  }
  state.x = 0;
  while (scale(state) * state.x > -150 && !key_pressed()) {
    show_abscissa(state);
    mark_crossing(state);
    state.x = state.x - 0.03 / scale(state);
  }
}

// A half stops drawing for good once |f| passes 500 at a segment's left end.
void trace_function_segment(ProgramState& state) {
  state.y = -function_value(state, state.x);
  scale_segment_ends(state, function_value);
  if (state.alerta != 1) draw_segment(state, 250);
}

}  // namespace

void draw_function_graph(ProgramState& state) {
  draw_fixed(state, kFrame);
  draw_crossing_tangents(state);
  draw_fixed(state, kTangentLegend);
  // Critical points: where the curve is flat, at the height of the curve.
  draw_flat_lines(state, 150, derivative_value, function_value);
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
