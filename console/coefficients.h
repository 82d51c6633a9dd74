// Coefficient entry, differentiation, and the polynomial and its derivative
// evaluated at a point exactly as every graph view evaluates them.
#pragma once

#include "app/program_state.h"

namespace calculo {

// Option 1: reads a to f at the prompts on rows 16 to 21; sets ingresado to 1
// and derivado to 0.
void enter_coefficients(ProgramState& state);
// Option 2: forms ad to ed from a to d and e; sets derivado to 1.
void differentiate(ProgramState& state);

// f(x) and f'(x): every power with pow, products and partial sums in
// extended precision, summed left to right, the result stored as a double.
double function_value(const ProgramState& state, double x);
double derivative_value(const ProgramState& state, double x);

}  // namespace calculo
