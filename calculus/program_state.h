// The program state: one record for the whole run. Every part of the program
// works on these fields directly, under the names its behaviour is told in.
//
//   indi       the menu option just read (1 to 7); 7 ends the run
//   ingresado  1 once coefficients have been entered
//   derivado   1 once the derivative has been formed from the coefficients
//              now stored; entering new ones sets it back to 0
//   esc        the scale a graph view asked for, in pixels per unit
//   escala     text buffer: the decimal text of esc, drawn after "Escala:";
//              the views then reuse it for their number labels
//   alerta     1 once a curve's half has left the values +-500; from then
//              on no segment of that half is drawn
//   indi2      the key that left the information page
//   x          the abscissa of every sweep
//   y, y1      a value at x (and at a segment's right end), negated; in the
//              curves then multiplied by esc: the offset from the origin's
//              row
//   i          the segment counter of a tangent or critical line (whole
//              numbers)
//   j, j1      a tangent segment's two ends, as offsets from the origin's row
//   m          the slope at a crossing (option 3), or f' at a segment's left
//              end, which picks its colour (option 5)
//   num        f' or f'' at x, which decides whether a line or marker is
//              drawn there
//
// Only indi, ingresado and derivado have a value at start; every other
// field is written before it is read. From one drawing step to the next
// carry: x (each step moves it on), i (each segment of a line moves it on),
// alerta (set, it stays set to the end of the half), m (the crossing's slope
// for every segment of its tangent) and escala (set by the scale prompt,
// drawn by the frame). y, y1, j, j1 and num are set anew in the step that
// reads them. esc, escala and x keep their last values after a view.
#pragma once

#include <cstdint>

namespace calculo {

struct ProgramState {
  std::int16_t indi;
  std::int16_t ingresado;
  std::int16_t derivado;
  float a, b, c, d, e, f;    // coefficients of X^5 ... X and the constant
  float ad, bd, cd, dd, ed;  // the derivative's coefficients of X^4 ... constant
  std::int16_t esc;
  char escala[10];
  double x, y, y1, i, j, j1, m, num;  // the work reals of the drawings
  std::int16_t alerta;
  std::int16_t indi2;
  std::int16_t GraphDriver;  // what initgraph is asked for and fills in
  std::int16_t GraphMode;
  std::int16_t ErrorCode;  // graphresult after it
};

}  // namespace calculo
