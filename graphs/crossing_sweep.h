// Option 3's crossing sweeps: from x = 0 to the right while esc * x < 150,
// then from 0 to the left while esc * x > -150, in steps of 0.03 / esc, with
// the abscissa readout and a key test at every step; wherever |f(x)| < 0.02
// (y = -f(x)), the whole-number label under the axis and the blue tangent
// across the screen, right part then left part.
#pragma once

#include "calculus/program_state.h"

namespace calculo {

void draw_crossing_tangents(ProgramState& state);

}  // namespace calculo
