// The drawings of the graph views, from a blank graphics screen to the
// moment the view waits for its closing key. Each show_* entry point runs its
// start, its drawing and the closing; the drawings alone are also what the
// benchmarks time.
#pragma once

#include "app/program_state.h"

namespace calculo {

// Read esc and escala as the scale prompt left them.
void draw_function_graph(ProgramState& state);
void draw_derivative_graph(ProgramState& state);
void draw_combined_graph(ProgramState& state);
// Fixed drawing; reads no scale.
void draw_information_graphics(ProgramState& state);

// f''(x) of the derivative's coefficients: each power with pow, products and
// partial sums in extended precision, summed left to right.
double second_derivative_value(const ProgramState& state, double x);

}  // namespace calculo
