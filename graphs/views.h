// The four drawings, each a modal excursion into graphics mode and back.
// Each show_* runs its start, its drawing and the closing; the draw_*
// drawings alone, from a blank graphics screen to the moment the view waits
// for its closing key, are what the benchmarks and in-process tests run.
#pragma once

#include "calculus/program_state.h"

namespace calculo {

void show_function_graph(ProgramState& state);        // option 3
void show_derivative_graph(ProgramState& state);      // option 4
void show_combined_graph(ProgramState& state);        // option 5
void show_information_graphics(ProgramState& state);  // G on the information page

// Read esc and escala as the scale prompt left them.
void draw_function_graph(ProgramState& state);
void draw_derivative_graph(ProgramState& state);
void draw_combined_graph(ProgramState& state);
// Fixed drawing; reads no scale.
void draw_information_graphics(ProgramState& state);

}  // namespace calculo
