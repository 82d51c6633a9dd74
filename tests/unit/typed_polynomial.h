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

// A state holding only a derivative's five coefficients, x^4 down to the
// constant, as the marker sweeps read them.
inline calculo::ProgramState derivative_coefficients(float ad, float bd, float cd, float dd, float ed) {
  calculo::ProgramState state{};
  state.ad = ad;
  state.bd = bd;
  state.cd = cd;
  state.dd = dd;
  state.ed = ed;
  return state;
}
