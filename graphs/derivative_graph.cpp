// Option 4: the derivative at the typed scale, with red lines where the
// derivative curve is flat and green whole-number labels at its roots.
// Origin (320, 250); rows grow downward, so plotted values are negated.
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
constexpr FixedDrawing kFrameAndLegend[] = {
    line_from(kDarkGrey, 0, 250, 640, 250),
    line_from(kDarkGrey, 320, 0, 320, 480),
    text_at(kYellow, 600, 260, "eje X"),
    text_at(kYellow, 270, 10, "eje Y"),
    text_at(kCyan, 0, 0, "Gráfica de la derivada"),
    text_at(kGreen, 323, 253, "0"),
    text_at(kLightBlue, 0, 470, "Escala:"),
    scale_text_at(kLightBlue, 56, 470),
    line_from(kRed, 620, 474, 640, 474),
    text_at(kDarkGrey, 505, 470, "Ptos. críticos"),
};
// clang-format on

// The whole part of x + 0.01 in green, under the axis.
void label_root(ProgramState& state) {
  pc::itoa(static_cast<int>(extended(state.x) + 0.01), state.escala, 10);
  pc::setcolor(kGreen);
  pc::outtextxy(pc::to_coord(323 + scale(state) * (extended(state.x) + 0.01)), 253, state.escala);
  pc::setcolor(kWhite);
}

// A root label wherever |f'(x)| < 0.01, even where the half has left +-500
// and draws no more segments.
void trace_derivative_segment(ProgramState& state) {
  state.y = -segment_start_value(state, derivative_value);
  if (-0.01 < state.y && state.y < 0.01) label_root(state);
  scale_segment_ends(state, derivative_value);
  if (state.alerta != 1) draw_segment(state, 250);
}

}  // namespace

void draw_derivative_graph(ProgramState& state) {
  draw_fixed(state, kFrameAndLegend);
  // Where the derivative curve is flat, at its height.
  draw_flat_lines(state, 100, kSecondDerivative, derivative_value);
  discard_abort_key(state, 100);
  pc::setcolor(kWhite);
  sweep_halves(state, 320, trace_derivative_segment);
}

void show_derivative_graph(ProgramState& state) {
  ask_scale(state);
  start_graphics(state);
  draw_derivative_graph(state);
  close_view();
}

}  // namespace calculo
