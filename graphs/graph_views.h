// The four drawings, each a modal excursion into graphics mode and back.
#pragma once

#include "app/program_state.h"

namespace calculo {

void show_function_graph(ProgramState& state);      // option 3
void show_derivative_graph(ProgramState& state);    // option 4
void show_combined_graph(ProgramState& state);      // option 5
void show_information_graphics(ProgramState& state);  // G on the information page

}  // namespace calculo
