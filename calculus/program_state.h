// The program state: one record for the whole run. Every part of the program
// works on these fields directly.
#pragma once

#include <cstdint>

namespace calculo {

struct ProgramState {
  std::int16_t indi;                  // menu option
  std::int16_t ingresado;             // 1 once coefficients have been entered
  std::int16_t derivado;              // 1 once the derivative has been formed
  float a, b, c, d, e, f;             // coefficients of X^5 ... X and the constant
  float ad, bd, cd, dd, ed;           // the derivative's coefficients of X^4 ... constant
  std::int16_t esc;                   // scale of a graph view, pixels per unit
  char escala[10];                    // decimal text of esc, reused for number labels
  double x, y, y1, i, j, j1, m, num;  // work reals of the drawings
  std::int16_t alerta;                // set when a curve leaves the drawable range
  std::int16_t indi2;                 // key read on the information page
  std::int16_t GraphDriver;
  std::int16_t GraphMode;
  std::int16_t ErrorCode;
};

}  // namespace calculo
