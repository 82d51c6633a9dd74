/*
 * Evaluates a quintic and its first two derivatives at x, summing in long double from the highest
 * power down and rounding to double on return.
 */
#include "app/polynomial.h"

#include <cmath>

namespace calculo {

double function_value(const ProgramState& state, double x) {
  // The power itself is a double; only the product and the sum are wider.
  long double s = static_cast<long double>(state.a) * std::pow(x, 5.0);
  s = s + static_cast<long double>(state.b) * std::pow(x, 4.0);
  s = s + static_cast<long double>(state.c) * std::pow(x, 3.0);
  s = s + static_cast<long double>(state.d) * std::pow(x, 2.0);
  s = s + static_cast<long double>(state.e) * x;
  s = s + static_cast<long double>(state.f);
  return static_cast<double>(s);
}

// Reads ad to ed, not a to f, so those must already hold the derivative's coefficients.
double derivative_value(const ProgramState& state, double x) {
  long double s = static_cast<long double>(state.ad) * std::pow(x, 4.0);
  s = s + static_cast<long double>(state.bd) * std::pow(x, 3.0);
  s = s + static_cast<long double>(state.cd) * std::pow(x, 2.0);
  s = s + static_cast<long double>(state.dd) * x;
  s = s + static_cast<long double>(state.ed);
  return static_cast<double>(s);
}

// Differentiates the stored derivative term by term: ad = 5 gives 20x^3, 160 at x = 2, and the
// constant ed drops out.
double second_derivative_value(const ProgramState& state, double x) {
  long double s = (4.0L * state.ad) * std::pow(x, 3.0);
  s = s + (3.0L * state.bd) * std::pow(x, 2.0);
  s = s + (2.0L * state.cd) * x;
  s = s + static_cast<long double>(state.dd);
  return static_cast<double>(s);
}

}  // namespace calculo
