// Title screen, menu loop and end of the program.
#pragma once

#include "calculus/program_state.h"

namespace calculo {

// Runs the start, the title screen, the menu loop and the end.
void run_program(ProgramState& state);

// Told the state each time option 1 has read all the coefficients: the
// page lists their exact points beside the picture. No one is told unless
// a listener is set.
using CoefficientsListener = void (*)(const ProgramState& state);
void listen_for_coefficients(CoefficientsListener listener);

}  // namespace calculo
