// Option 6: the page of theory, whose G key leads to the information graphics.
#pragma once

#include "calculus/program_state.h"

namespace calculo {

void show_information_page(ProgramState& state);

}  // namespace calculo
