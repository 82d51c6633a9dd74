// Option 3: the function at the typed scale, with the tangents where it
// crosses the X axis, lines at its critical points, and the curve in white.
// Origin (320, 250); rows grow downward, so plotted values are negated.
#include "app/program_state.h"
#include "app/polynomial.h"
#include "graphs/views.h"
#include "graphs/view_frame.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"

namespace calculo {

namespace {

void draw_frame(const ProgramState& state) {
  pc::setcolor(14);
  pc::outtextxy(600, 260, "eje X");
  pc::outtextxy(270, 10, "eje Y");
  pc::setcolor(3);
  pc::outtextxy(0, 0, "Gráfica de la función");
  pc::setcolor(2);
  pc::outtextxy(323, 253, "0");
  pc::setcolor(9);
  pc::outtextxy(0, 470, "Escala:");
  pc::outtextxy(56, 470, state.escala);
  pc::setcolor(8);
  pc::line(0, 250, 640, 250);
  pc::line(320, 0, 320, 480);
}

// One unit of the tangent m * (X - x), from the whole abscissa i to i + 1.
void draw_tangent_segment(ProgramState& state) {
  const long double m = state.m;
  state.j = -scale(state) * (m * state.i - m * state.x);
  state.j1 = -scale(state) * (m * (state.i + 1) - m * state.x);
  pc::line(pc::to_coord(scale(state) * state.i + 320), pc::to_coord(extended(state.j) + 250),
           pc::to_coord(scale(state) * (state.i + 1) + 320), pc::to_coord(extended(state.j1) + 250));
}

// A crossing step: the whole-number label under the axis and the blue
// tangent across the screen, right part then left part.
void mark_crossing_if_any(ProgramState& state) {
  state.y = -function_value(state, state.x);
  if (!(-0.02 < state.y && state.y < 0.02)) return;
  state.m = derivative_value(state, state.x);
  pc::itoa(static_cast<int>(state.x), state.escala, 10);
  pc::setcolor(2);
  pc::outtextxy(pc::to_coord(scale(state) * state.x + 323), 253, state.escala);
  pc::setcolor(1);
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

void crossing_stage(ProgramState& state) {
  state.x = 0;
  while (scale(state) * state.x < 150 && !key_pressed()) {
    show_abscissa(state);
    mark_crossing_if_any(state);
    state.x = state.x + 0.03 / scale(state);
  }
  state.x = 0;
  while (scale(state) * state.x > -150 && !key_pressed()) {
    show_abscissa(state);
    mark_crossing_if_any(state);
    state.x = state.x - 0.03 / scale(state);
  }
}

void draw_tangent_legend() {
  pc::setcolor(1);
  pc::line(620, 474, 640, 474);
  pc::setcolor(8);
  pc::outtextxy(424, 470, "Tangentes a cortes con X");
}

// Red horizontal lines at the height of the curve where |f'(x)| < 0.3.
void critical_stage(ProgramState& state) {
  pc::setcolor(4);
  state.x = -150 / state.esc;
  while (scale(state) * state.x < 150 && !key_pressed()) {
    show_abscissa(state);
    state.num = derivative_value(state, state.x);
    if (-0.3 < state.num && state.num < 0.3) {
      state.y = -function_value(state, state.x);
      state.y = scale(state) * state.y;
      const pc::Coord row = pc::to_coord(extended(state.y) + 250);
      state.i = -320 / state.esc;
      while (scale(state) * state.i < 320 && !key_pressed()) {
        pc::line(pc::to_coord(scale(state) * state.i + 320), row,
                 pc::to_coord(scale(state) * (state.i + 1) + 320), row);
        state.i = state.i + 1;
      }
    }
    state.x = state.x + 0.03 / scale(state);
  }
  discard_abort_key(state, 150);
}

void draw_axes_and_critical_legend() {
  pc::setcolor(8);
  pc::line(0, 250, 640, 250);
  pc::line(320, 0, 320, 480);
  pc::setcolor(4);
  pc::line(620, 463, 640, 463);
  pc::setcolor(8);
  pc::outtextxy(505, 459, "Ptos. críticos");
}

// One segment of the white polyline, from x to x + 0.01; a half stops
// drawing for good once |f| passes 500 at a segment's left end.
void draw_curve_segment(ProgramState& state) {
  state.y = -function_value(state, state.x);
  if (state.y > 500 || state.y < -500) state.alerta = 1;
  state.y1 = -function_value(state, extended(state.x) + 0.01);
  state.y = scale(state) * state.y;
  state.y1 = scale(state) * state.y1;
  if (state.alerta != 1) {
    pc::line(pc::to_coord(scale(state) * state.x + 320), pc::to_coord(extended(state.y) + 250),
             pc::to_coord(scale(state) * (extended(state.x) + 0.01) + 320), pc::to_coord(extended(state.y1) + 250));
  }
}

void draw_curve(ProgramState& state) {
  state.alerta = 0;
  pc::setcolor(15);
  state.x = 0;
  while (scale(state) * state.x < 320) {
    draw_curve_segment(state);
    state.x = extended(state.x) + 0.01;
  }
  state.alerta = 0;
  state.x = 0;
  while (scale(state) * state.x > -320) {
    draw_curve_segment(state);
    state.x = extended(state.x) - 0.01;
  }
}

}  // namespace

void draw_function_graph(ProgramState& state) {
  draw_frame(state);
  crossing_stage(state);
  draw_tangent_legend();
  critical_stage(state);
  draw_axes_and_critical_legend();
  draw_curve(state);
}

void show_function_graph(ProgramState& state) {
  ask_scale(state);
  start_graphics(state);
  draw_function_graph(state);
  close_view();
}

}  // namespace calculo
