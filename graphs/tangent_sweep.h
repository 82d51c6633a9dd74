// The tangent at a crossing of option 3, drawn across the screen one unit
// at a time from the whole abscissa 0 outward, a key test before each unit.
#pragma once

#include "calculus/program_state.h"
#include "platform/pc/graphics.h"

namespace calculo {

// One half of the tangent m * (X - x): from i = 0 in steps of step (+1 or
// -1) while esc * i lies inside (-320, 320), the unit from (esc * i + 320,
// j + 250) to (esc * (i + 1) + 320, j1 + 250), each after a key test that
// finds no key. state.i ends as such a loop leaves it; j and j1 as its last
// unit set them.
void sweep_tangent_half(ProgramState& state, int step);

}  // namespace calculo
