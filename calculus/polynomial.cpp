#include "calculus/polynomial.h"

#include <cmath>

namespace calculo {

namespace {

// coefficient * x^power in extended precision, the power taken with pow. A
// zero coefficient makes the product a signed zero whenever the power is
// finite, so pow, the dearest step of every sweep, is left out there: most
// typed polynomials lack some powers.
template <int power>
long double term(long double coefficient, double x) {
  if (coefficient == 0 && std::fabs(x) < 1e60) {  // |x|^5 stays finite
    const bool negative_power = power % 2 == 1 && std::signbit(x);
    return coefficient * (negative_power ? -1.0L : 1.0L);
  }
  return coefficient * std::pow(x, static_cast<double>(power));
}

}  // namespace

double function_value(const ProgramState& state, double x) {
  long double s = term<5>(state.a, x);
  s = s + term<4>(state.b, x);
  s = s + term<3>(state.c, x);
  s = s + term<2>(state.d, x);
  s = s + static_cast<long double>(state.e) * x;
  s = s + static_cast<long double>(state.f);
  return static_cast<double>(s);
}

double derivative_value(const ProgramState& state, double x) {
  long double s = term<4>(state.ad, x);
  s = s + term<3>(state.bd, x);
  s = s + term<2>(state.cd, x);
  s = s + static_cast<long double>(state.dd) * x;
  s = s + static_cast<long double>(state.ed);
  return static_cast<double>(s);
}

double second_derivative_value(const ProgramState& state, double x) {
  long double s = term<3>(4.0L * state.ad, x);
  s = s + term<2>(3.0L * state.bd, x);
  s = s + (2.0L * state.cd) * x;
  s = s + static_cast<long double>(state.dd);
  return static_cast<double>(s);
}

}  // namespace calculo
