// Whether a sum done in doubles is the double that extended precision
// gives: the sum of two doubles with its exact error (a two-sum), and what
// a long double rounding of the whole, then a rounding to a double, makes
// of it. Lets the sweeps add in doubles where long double is software
// (WebAssembly), keeping every result the same.
#pragma once

#include <limits>

namespace calculo {

// Where long double is the x87's, done in hardware: there an extended
// operation is one instruction, cheaper than the tests that spare it.
inline constexpr bool kHardwareLongDouble = std::numeric_limits<long double>::digits == 64;

// True when every real sum + rest + e, |e| <= rest_error, rounded to a long
// double and that to a double, gives sum: sum of ordinary size (not a power
// of two, whose neighbours are not equally far), rest well within half an
// ulp of it. False says nothing: the caller takes the extended sum.
bool extended_sum_rounds_to(double sum, double rest, double rest_error);

// The same for the double nearest sum + rest too, where sum is not the
// answer (rest at or past half an ulp, as when the sum cancels): true with
// that double in *value when one of the two is certain. A rest_error of 0
// says rest is exact: where sum + rest fits a long double, its one
// rounding to a double is the double addition's, on a tie too.
bool extended_sum_value(double sum, double rest, double rest_error, double* value);

// More than the error of a few roundings to doubles of values up to
// magnitude, small ones too: never 0.
inline double rounding_bound(double magnitude) { return magnitude * 0x1p-50 + 0x1p-1074; }

// a + b = sum + error exactly (Knuth's two-sum), for finite a, b and sum.
inline double two_sum_error(double a, double b, double sum) {
  const double b_part = sum - a;
  return (a - (sum - b_part)) + (b - b_part);
}

// a * b = product + error exactly (Dekker's two-product, by halves), for
// |a|, |b| < 2^900 and 2^-900 < |product| < 2^900.
inline double two_product_error(double a, double b, double product) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double a_scaled = kSplitter * a, b_scaled = kSplitter * b;
  const double a_high = a_scaled - (a_scaled - a), a_low = a - a_high;
  const double b_high = b_scaled - (b_scaled - b), b_low = b - b_high;
  return ((a_high * b_high - product) + a_high * b_low + a_low * b_high) + a_low * b_low;
}

}  // namespace calculo
