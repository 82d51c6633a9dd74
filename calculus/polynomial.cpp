#include "calculus/polynomial.h"

#include <cmath>

namespace calculo {

namespace {

// Where long double is done in software (WebAssembly) every operation
// counts, and most typed polynomials lack some powers: the operations whose
// result a zero decides are left out, each giving exactly what it would.

// coefficient * x^power in extended precision, the power taken with pow. A
// zero coefficient makes the product a signed zero whenever the power is
// finite, so pow, the dearest step of every sweep, is left out there.
template <int power>
long double term(long double coefficient, double x) {
  if (coefficient == 0 && std::fabs(x) < 1e60) {  // |x|^5 stays finite
    const bool negative_power = power % 2 == 1 && std::signbit(x);
    return negative_power ? -coefficient : coefficient;
  }
  return coefficient * std::pow(x, static_cast<double>(power));
}

// coefficient * x; a zero coefficient and a finite x give a zero with the
// product's sign.
long double linear_term(long double coefficient, double x) {
  if (coefficient == 0 && std::isfinite(x)) return std::signbit(x) ? -coefficient : coefficient;
  return coefficient * x;
}

// factor * coefficient for a factor above 0: a zero coefficient is its own
// product.
long double scaled(long double factor, long double coefficient) {
  return coefficient == 0 ? coefficient : factor * coefficient;
}

// sum + term: a zero term leaves a sum that is not zero as it is.
long double plus(long double sum, long double term) { return term == 0 && sum != 0 ? sum : sum + term; }

}  // namespace

double function_value(const ProgramState& state, double x) {
  long double s = term<5>(state.a, x);
  s = plus(s, term<4>(state.b, x));
  s = plus(s, term<3>(state.c, x));
  s = plus(s, term<2>(state.d, x));
  s = plus(s, linear_term(state.e, x));
  s = plus(s, static_cast<long double>(state.f));
  return static_cast<double>(s);
}

double derivative_value(const ProgramState& state, double x) {
  long double s = term<4>(state.ad, x);
  s = plus(s, term<3>(state.bd, x));
  s = plus(s, term<2>(state.cd, x));
  s = plus(s, linear_term(state.dd, x));
  s = plus(s, static_cast<long double>(state.ed));
  return static_cast<double>(s);
}

double second_derivative_value(const ProgramState& state, double x) {
  long double s = term<3>(scaled(4.0L, state.ad), x);
  s = plus(s, term<2>(scaled(3.0L, state.bd), x));
  s = plus(s, linear_term(scaled(2.0L, state.cd), x));
  s = plus(s, static_cast<long double>(state.dd));
  return static_cast<double>(s);
}

}  // namespace calculo
