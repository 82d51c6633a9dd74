// Option 6: the page of theory. The key that leaves it is returned: G or g
// leads on to the information graphics.
#pragma once

#include "calculus/program_state.h"

namespace calculo {

// Shows the page and waits for a key, kept in indi2 and returned.
int show_information_page(ProgramState& state);

}  // namespace calculo
