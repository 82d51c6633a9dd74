// Coefficient entry (option 1) and differentiation (option 2).
#pragma once

#include "calculus/program_state.h"

namespace calculo {

// Reads a to f at the prompts on rows 16 to 21; sets ingresado to 1 and
// derivado to 0.
void enter_coefficients(ProgramState& state);
// Forms ad to ed from a to d and e; sets derivado to 1.
void differentiate(ProgramState& state);

}  // namespace calculo
