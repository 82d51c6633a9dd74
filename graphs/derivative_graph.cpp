// Option 4: the derivative at the typed scale, with red lines where the
// derivative curve is flat and green whole-number labels at its roots.
// Origin (320, 250); rows grow downward, so plotted values are negated.
#include "app/program_state.h"
#include "app/polynomial.h"
#include "graphs/views.h"
#include "graphs/view_frame.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"

namespace calculo {

namespace {

void draw_frame_and_legend(const ProgramState& state) {
  pc::setcolor(8);
  pc::line(0, 250, 640, 250);
  pc::line(320, 0, 320, 480);
  pc::setcolor(14);
  pc::outtextxy(600, 260, "eje X");
  pc::outtextxy(270, 10, "eje Y");
  pc::setcolor(3);
  pc::outtextxy(0, 0, "Gráfica de la derivada");
  pc::setcolor(2);
  pc::outtextxy(323, 253, "0");
  pc::setcolor(9);
  pc::outtextxy(0, 470, "Escala:");
  pc::outtextxy(56, 470, state.escala);
  pc::setcolor(4);
  pc::line(620, 474, 640, 474);
  pc::setcolor(8);
  pc::outtextxy(505, 470, "Ptos. críticos");
}

// Red horizontal lines across the screen where |f''(x)| < 0.3, at the
// height of the derivative.
void tangent_sweep(ProgramState& state) {
  state.alerta = 0;
  pc::setcolor(4);
  state.x = -(100 / state.esc);
  while (scale(state) * state.x < 100 && !key_pressed()) {
    show_abscissa(state);
    state.num = second_derivative_value(state, state.x);
    if (-0.3 < state.num && state.num < 0.3) {
      state.y = -derivative_value(state, state.x);
      state.y = scale(state) * state.y;
      const pc::Coord row = pc::to_coord(extended(state.y) + 250);
      state.i = -(320 / state.esc);
      while (scale(state) * state.i < 320 && !key_pressed()) {
        pc::line(pc::to_coord(320 + scale(state) * state.i), row,
                 pc::to_coord(320 + scale(state) * (state.i + 1)), row);
        state.i = state.i + 1;
      }
    }
    state.x = state.x + 0.03 / scale(state);
  }
  discard_abort_key(state, 100);
}

// One step of a white half: the root label at x + 0.01 when |f'(x)| < 0.01,
// then the segment from x to x + 0.01 unless the half has left +-500.
void draw_curve_step(ProgramState& state) {
  state.y = -derivative_value(state, state.x);
  if (-0.01 < state.y && state.y < 0.01) {
    pc::itoa(static_cast<int>(extended(state.x) + 0.01), state.escala, 10);
    pc::setcolor(2);
    pc::outtextxy(pc::to_coord(323 + scale(state) * (extended(state.x) + 0.01)), 253, state.escala);
    pc::setcolor(15);
  }
  state.y1 = -derivative_value(state, extended(state.x) + 0.01);
  if (state.y > 500 || state.y < -500) state.alerta = 1;
  state.y = scale(state) * state.y;
  state.y1 = scale(state) * state.y1;
  if (state.alerta != 1) {
    pc::line(pc::to_coord(320 + scale(state) * state.x), pc::to_coord(250 + extended(state.y)),
             pc::to_coord(320 + scale(state) * (extended(state.x) + 0.01)), pc::to_coord(250 + extended(state.y1)));
  }
}

void draw_curve(ProgramState& state) {
  pc::setcolor(15);
  state.alerta = 0;
  state.x = 0;
  while (scale(state) * state.x < 320) {
    draw_curve_step(state);
    state.x = extended(state.x) + 0.01;
  }
  state.alerta = 0;
  state.x = 0;
  while (scale(state) * state.x > -320) {
    draw_curve_step(state);
    state.x = extended(state.x) - 0.01;
  }
}

}  // namespace

void draw_derivative_graph(ProgramState& state) {
  draw_frame_and_legend(state);
  tangent_sweep(state);
  draw_curve(state);
}

void show_derivative_graph(ProgramState& state) {
  ask_scale(state);
  start_graphics(state);
  draw_derivative_graph(state);
  close_view();
}

}  // namespace calculo
