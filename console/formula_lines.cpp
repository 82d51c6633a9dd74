// The formula lines: each nonzero term with two decimals, the first with its
// own sign, every later one behind a separate "+ " or "- ".
#include "console/formula_lines.h"

#include "platform/pc/console.h"

namespace calculo {

namespace {

// A term after the first: the number shown is never negative. The exact
// zero test keeps a coefficient that merely shows as 0.00.
void write_later_term(float value, const char* plus_format, const char* minus_format) {
  if (value > 0) pc::printf(plus_format, static_cast<double>(value));
  if (value < 0) pc::printf(minus_format, -static_cast<double>(value));
}

void write_first_term(float value, const char* format) {
  if (value != 0) pc::printf(format, static_cast<double>(value));
}

void show_function_line(const ProgramState& state) {
  pc::gotoxy(1, 22);
  pc::printf("Su funcion es: Y = ");
  write_first_term(state.a, "%.2fXexp5 ");
  write_later_term(state.b, "+ %.2fXexp4 ", "- %.2fXexp4 ");
  write_later_term(state.c, "+ %.2fXⁿ ", "- %.2fXⁿ ");
  write_later_term(state.d, "+ %.2fX² ", "- %.2fX² ");
  write_later_term(state.e, "+ %.2fX ", "- %.2fX ");
  write_later_term(state.f, "+ %.2f ", "- %.2f ");
  if (state.a == 0 && state.b == 0 && state.c == 0 && state.d == 0 && state.e == 0 && state.f == 0) {
    pc::printf("0");
  }
}

void show_derivative_line(const ProgramState& state) {
  pc::gotoxy(1, 24);
  pc::printf("La derivada es: Y' = ");
  write_first_term(state.ad, "%.2fXexp4 ");
  write_later_term(state.bd, "+ %.2fXⁿ ", "- %.2fXⁿ ");
  write_later_term(state.cd, "+ %.2fX² ", "- %.2fX² ");
  write_later_term(state.dd, "+ %.2fX ", "- %.2fX ");
  write_later_term(state.ed, "+ %.2f ", "- %.2f ");
  if (state.ad == 0 && state.bd == 0 && state.cd == 0 && state.dd == 0 && state.ed == 0) pc::printf("0");
}

}  // namespace

void show_formula_lines(const ProgramState& state) {
  if (state.ingresado == 1) show_function_line(state);
  if (state.derivado == 1) show_derivative_line(state);
}

}  // namespace calculo
