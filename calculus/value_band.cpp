#include "calculus/value_band.h"

#include <cmath>

namespace calculo {

// Why the answers hold. Let p(x) = sum c_k x^k, of degree 5 at most, be
// the exact real value and A = sum |c_k| |x|^k, with |x| <= 2^64 and every
// c_k finite (floats times 1 to 4, doubles exactly), so that nothing
// overflows.
//
// The value the program takes, L, is p(x) after these roundings: x^k as pow
// gives it (x * x for the square: 2^-53 relative; glibc's and musl's pow
// stay within 0.54 ulp, taken here as 2^-51 relative), c_k x^k and each
// partial sum in extended precision (2^-64 relative for the x87's, 2^-113
// for WebAssembly's), then the sum to a double (2^-53). Hence
//   |L - p| <= A (2^-51 + 2^-53 + 6 * 2^-64 + smaller) < 0.7 * 2^-50 A.
// (A zero coefficient's term is left out as the exact zero it is.)
//
// The evaluation here is Horner's rule in doubles, value and bound side by
// side, from the first coefficient that is not 0 (the zeros before it add
// nothing). At most ten roundings of 2^-53 give |value - p| <= 10.01 *
// 2^-53 A, and the bound, a sum of non-negative terms, keeps A <= (1 +
// 2^-49) bound. So
//   |L - value| < 1.96 * 2^-50 A < 0.13 * kMargin * bound.
// Where a product or the final double underflows, it adds at most 2^-1074
// (2^-1073 for pow), times at most |x|^4 * 4 |c_k| < 2^390 as it travels:
// far below kSmallest. So E = bound * kMargin + kSmallest, even with its one
// rounding, is more than |L - value|.
//
// The test: d = |value| - limit in doubles is within 2^-53 |d| of the real
// difference. Where d >= 2E > 0, the real one exceeds E, so |L| > limit:
// outside. Where -d >= 2E, limit - |value| exceeds E, so |L| < limit,
// strictly: inside. Every other x (and NaN, where both comparisons fail)
// is left to the exact value.

ValueBand::ValueBand(const std::array<double, kTerms>& coefficients, double limit, double margin)
    : coefficient_(coefficients), first_(kTerms), limit_(limit), margin_(margin), usable_(true) {
  for (int k = kTerms - 1; k >= 0; --k) {
    magnitude_[k] = std::fabs(coefficients[k]);
    usable_ = usable_ && std::isfinite(coefficients[k]);
    if (coefficients[k] != 0) first_ = k;
  }
}

ValueBand ValueBand::function(const ProgramState& state, double limit, double margin) {
  return ValueBand({state.a, state.b, state.c, state.d, state.e, state.f}, limit, margin);
}

ValueBand ValueBand::derivative(const ProgramState& state, double limit, double margin) {
  return ValueBand({0, state.ad, state.bd, state.cd, state.dd, state.ed}, limit, margin);
}

ValueBand ValueBand::second_derivative(const ProgramState& state, double limit, double margin) {
  // Each product of a float by 4, 3 or 2 is exact in a double, as in the
  // extended precision that second_derivative_value forms it in.
  return ValueBand({0, 0, 4.0 * state.ad, 3.0 * state.bd, 2.0 * state.cd, state.dd}, limit, margin);
}

}  // namespace calculo
