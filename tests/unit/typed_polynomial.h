// A state as the program holds it once option 1 has taken a polynomial's six
// coefficients, before option 2 derives it.
#pragma once

#include "calculus/program_state.h"

inline calculo::ProgramState typed_polynomial(float a, float b, float c, float d, float e, float f) {
  calculo::ProgramState state{};
  state.a = a;
  state.b = b;
  state.c = c;
  state.d = d;
  state.e = e;
  state.f = f;
  state.ingresado = 1;
  return state;
}
