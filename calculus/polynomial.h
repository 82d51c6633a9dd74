// The polynomial of the program state and its derivatives at a point,
// exactly as every view evaluates them: each float coefficient widened,
// every power taken with pow (the square too), products and partial sums in
// extended precision, summed left to right, the result stored as a double.
#pragma once

#include "calculus/program_state.h"

namespace calculo {

// f(x) from a to f.
double function_value(const ProgramState& state, double x);
// f'(x) from ad to ed.
double derivative_value(const ProgramState& state, double x);
// f''(x) formed from ad to dd: (4ad)x^3 + (3bd)x^2 + (2cd)x + dd.
double second_derivative_value(const ProgramState& state, double x);

}  // namespace calculo
