// x^3, x^4 and x^5 for a double x, each the very double std::pow(x, power)
// returns, mostly without calling it: the sweeps take thousands of powers a
// drawing, and glibc's pow was a quarter of their time.
#pragma once

namespace calculo {

// True, with x^power rounded to the nearest double in *value, where that
// double is certainly the one std::pow gives: the exact power lies well
// within half an ulp of it. False elsewhere (near a tie, next to a power of
// two, |x| outside [2^-200, 2^200): 0, subnormals, infinities, NaN), with
// *value untouched.
template <int power>
bool power_without_pow(double x, double* value);

// std::pow(x, power), bit for bit, for power 3, 4 or 5.
template <int power>
double integer_power(double x);

}  // namespace calculo
