// The benchmarks' usual picture: the combined view (option 5) of x^3 - 3x
// at scale 50, drawn to the end, as the program leaves it before its
// closing wait.
#pragma once

#include "calculus/program_state.h"
#include "graphs/view_frame.h"
#include "graphs/views.h"
#include "platform/pc/console.h"

namespace benchmarks {

inline void draw_combined_view() {
  calculo::ProgramState state{};
  state.ingresado = state.derivado = 1;
  state.c = 1;
  state.e = -3;
  state.cd = 3;
  state.ed = -3;
  state.esc = 50;
  pc::itoa(state.esc, state.escala, 10);
  calculo::start_graphics(state);
  calculo::draw_combined_graph(state);
}

}  // namespace benchmarks
