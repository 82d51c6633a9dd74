// Option 5's marker sweeps: a vertical line through both panels wherever a
// derivative of the polynomial is close to 0, searched from x = -(160 /
// esc), a whole number, in steps of 0.03 / esc while esc * x < 160, with
// the abscissa readout and a key test at every step; each marker moves the
// sweep on by one more pixel.
#pragma once

#include "calculus/program_state.h"

namespace calculo {

// Where f' is close to 0: y = -f'(x), marked where -0.08 < y < 0.08.
void draw_extremum_markers(ProgramState& state, int color);
// Where f'' is close to 0: num = f''(x), marked where -0.2 < num < 0.2.
void draw_inflection_markers(ProgramState& state, int color);

}  // namespace calculo
