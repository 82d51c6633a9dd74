// Title screen, menu loop and end of the program.
#pragma once

#include "calculus/program_state.h"

namespace calculo {

// Runs the start, the title screen, the menu loop and the end.
void run_program(ProgramState& state);

}  // namespace calculo
