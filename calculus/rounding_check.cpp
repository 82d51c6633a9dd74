#include "calculus/rounding_check.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "calculus/double_bits.h"

namespace calculo {

namespace {

// A long double rounding of a sum near a double moves it by at most
// 2^(55 - p) of that double's half ulp (p the long double's significand
// bits, 113 or 64); the rest covers the rounding of the test itself.
const double kRoundingSlack = static_cast<double>(std::numeric_limits<long double>::epsilon()) * 0x1p54 + 0x1p-40;

constexpr std::uint64_t kMantissa = (std::uint64_t{1} << 52) - 1;

int biased_exponent_of(double value) { return static_cast<int>(bits_of(value) >> 52 & 0x7ff); }

// Whether the exact sum of two finite doubles has a long double of its own:
// its bits span the two exponents and a double's significand.
bool sum_fits_long_double(double a, double b) {
  if (a == 0 || b == 0) return true;
  const int a_exponent = biased_exponent_of(a), b_exponent = biased_exponent_of(b);
  if (a_exponent == 0 || b_exponent == 0) return false;  // below the ordinary doubles
  const int span = (a_exponent > b_exponent ? a_exponent - b_exponent : b_exponent - a_exponent) + 54;
  return span <= std::numeric_limits<long double>::digits;
}

}  // namespace

bool extended_sum_rounds_to(double sum, double rest, double rest_error) {
  const std::uint64_t bits = bits_of(sum);
  const int biased_exponent = static_cast<int>(bits >> 52 & 0x7ff);
  if (biased_exponent <= 64 || biased_exponent == 0x7ff || (bits & kMantissa) == 0) return false;
  const double half_ulp = double_of(static_cast<std::uint64_t>(biased_exponent - 53) << 52);
  return std::fabs(rest) + rest_error + half_ulp * kRoundingSlack < half_ulp;
}

bool extended_sum_value(double sum, double rest, double rest_error, double* value) {
  if (extended_sum_rounds_to(sum, rest, rest_error)) {
    *value = sum;
    return true;
  }
  // sum + rest = nearer + error exactly; what rest left unknown stays so.
  const double nearer = sum + rest;
  if (!std::isfinite(nearer) || nearer == 0) return false;  // a zero's sign is the extended sum's to say
  if (!(rest_error == 0 && sum_fits_long_double(sum, rest)) &&
      !extended_sum_rounds_to(nearer, two_sum_error(sum, rest, nearer), rest_error)) {
    return false;
  }
  *value = nearer;
  return true;
}

}  // namespace calculo
