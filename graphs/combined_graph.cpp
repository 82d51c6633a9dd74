// Option 5: the function in an upper panel (origin row 120) and the
// derivative in a lower one (origin row 360), with vertical markers where
// f' or f'' is close to 0 and curves coloured by the sign of f'.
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
  pc::outtextxy(475, 115, "eje X");
  pc::outtextxy(274, 2, "eje Y");
  pc::outtextxy(475, 355, "eje X");
  pc::outtextxy(274, 470, "eje Y");
  pc::setcolor(3);
  pc::outtextxy(0, 0, "Gráfica de la función y derivada");
  pc::setcolor(9);
  pc::outtextxy(0, 470, "Escala:");
  pc::outtextxy(56, 470, state.escala);

  // Legend: dashes from the bottom one upward, then the texts.
  pc::setcolor(15);
  pc::line(620, 474, 640, 474);
  pc::setcolor(14);
  pc::line(620, 463, 640, 463);
  pc::setcolor(11);
  pc::line(620, 452, 640, 452);
  pc::setcolor(12);
  pc::line(620, 441, 640, 441);
  pc::setcolor(1);
  pc::line(620, 430, 640, 430);
  pc::setcolor(4);
  pc::line(620, 419, 640, 419);
  pc::setcolor(8);
  pc::outtextxy(480, 459, "Func. decreciente");
  pc::outtextxy(495, 448, "Deriv. positiva");
  pc::outtextxy(495, 437, "Deriv. negativa");
  pc::outtextxy(495, 470, "Func. creciente");
  pc::outtextxy(495, 426, "Maximo o Minimo");
  pc::outtextxy(480, 415, "Cambio concavidad");

  pc::setcolor(4);
  pc::outtextxy(30, 105, "Funcion");
  pc::setcolor(5);
  pc::outtextxy(30, 345, "Derivada");
  pc::setcolor(8);
  pc::line(170, 120, 470, 120);
  pc::line(320, 0, 320, 230);
  pc::line(320, 250, 320, 480);
  pc::line(170, 360, 470, 360);
}

// A vertical line through both panels at x; the sweep then skips a pixel.
void draw_marker(ProgramState& state) {
  const pc::Coord column = pc::to_coord(320 + scale(state) * state.x);
  pc::line(column, 0, column, 480);
  state.x = state.x + 1 / scale(state);
}

// Blue markers where |f'(x)| < 0.08.
void extremum_stage(ProgramState& state) {
  pc::setcolor(1);
  state.x = -(160 / state.esc);
  while (scale(state) * state.x < 160 && !key_pressed()) {
    show_abscissa(state);
    state.y = -derivative_value(state, state.x);
    if (-0.08 < state.y && state.y < 0.08) draw_marker(state);
    state.x = state.x + 0.03 / scale(state);
  }
}

// Red markers where |f''(x)| < 0.2.
void concavity_stage(ProgramState& state) {
  pc::setcolor(4);
  state.x = -(160 / state.esc);
  while (scale(state) * state.x < 160 && !key_pressed()) {
    show_abscissa(state);
    state.num = second_derivative_value(state, state.x);
    if (-0.2 < state.num && state.num < 0.2) draw_marker(state);
    state.x = state.x + 0.03 / scale(state);
  }
  discard_abort_key(state, 160);
}

// One segment of the function, from x to x + 0.01: white where f' > 0,
// yellow elsewhere; left out when its left end is at or below row 230.
void draw_function_step(ProgramState& state) {
  state.y = -function_value(state, state.x);
  state.m = derivative_value(state, state.x);
  pc::setcolor(state.m > 0 ? 15 : 14);
  if (state.y > 500 || state.y < -500) state.alerta = 1;
  state.y1 = -function_value(state, extended(state.x) + 0.01);
  state.y = scale(state) * state.y;
  state.y1 = scale(state) * state.y1;
  if (state.alerta != 1 && state.y < 110) {
    pc::line(pc::to_coord(320 + scale(state) * state.x), pc::to_coord(120 + extended(state.y)),
             pc::to_coord(320 + scale(state) * (extended(state.x) + 0.01)), pc::to_coord(120 + extended(state.y1)));
  }
}

// One segment of the derivative: light cyan where f' > 0, light red
// elsewhere; left out when its left end is at or above row 250.
void draw_derivative_step(ProgramState& state) {
  state.y = -derivative_value(state, state.x);
  pc::setcolor(-state.y > 0 ? 11 : 12);
  if (state.y > 500 || state.y < -500) state.alerta = 1;
  state.y1 = -derivative_value(state, extended(state.x) + 0.01);
  state.y = scale(state) * state.y;
  state.y1 = scale(state) * state.y1;
  if (state.alerta != 1 && state.y > -110) {
    pc::line(pc::to_coord(320 + scale(state) * state.x), pc::to_coord(360 + extended(state.y)),
             pc::to_coord(320 + scale(state) * (extended(state.x) + 0.01)), pc::to_coord(360 + extended(state.y1)));
  }
}

void draw_function_curve(ProgramState& state) {
  state.alerta = 0;
  state.x = 0;
  while (scale(state) * state.x < 160) {
    draw_function_step(state);
    state.x = extended(state.x) + 0.01;
  }
  state.alerta = 0;
  state.x = 0;
  while (scale(state) * state.x > -160) {
    draw_function_step(state);
    state.x = extended(state.x) - 0.01;
  }
}

void draw_derivative_curve(ProgramState& state) {
  state.alerta = 0;
  state.x = 0;
  while (scale(state) * state.x < 160) {
    draw_derivative_step(state);
    state.x = extended(state.x) + 0.01;
  }
  state.alerta = 0;
  state.x = 0;
  while (scale(state) * state.x > -160) {
    draw_derivative_step(state);
    state.x = extended(state.x) - 0.01;
  }
}

}  // namespace

void draw_combined_graph(ProgramState& state) {
  draw_frame(state);
  extremum_stage(state);
  concavity_stage(state);
  draw_function_curve(state);
  draw_derivative_curve(state);
}

void show_combined_graph(ProgramState& state) {
  ask_scale(state);
  start_graphics(state);
  draw_combined_graph(state);
  close_view();
}

}  // namespace calculo
