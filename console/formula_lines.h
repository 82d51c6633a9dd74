// The function line (row 22) and the derivative line (row 24) of the menu.
#pragma once

#include "calculus/program_state.h"

namespace calculo {

void show_formula_lines(const ProgramState& state);

}  // namespace calculo
