#include "calculus/rounding_check.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace calculo {

namespace {

// A long double rounding of a sum near a double moves it by at most
// 2^(55 - p) of that double's half ulp (p the long double's significand
// bits, 113 or 64); the rest covers the rounding of the test itself.
const double kRoundingSlack = static_cast<double>(std::numeric_limits<long double>::epsilon()) * 0x1p54 + 0x1p-40;

constexpr std::uint64_t kMantissa = (std::uint64_t{1} << 52) - 1;

}  // namespace

bool extended_sum_rounds_to(double sum, double rest, double rest_error) {
  std::uint64_t bits;
  std::memcpy(&bits, &sum, sizeof bits);
  const int biased_exponent = static_cast<int>(bits >> 52 & 0x7ff);
  if (biased_exponent <= 64 || biased_exponent == 0x7ff || (bits & kMantissa) == 0) return false;
  double half_ulp;
  const std::uint64_t half_ulp_bits = static_cast<std::uint64_t>(biased_exponent - 53) << 52;
  std::memcpy(&half_ulp, &half_ulp_bits, sizeof half_ulp);
  return std::fabs(rest) + rest_error + half_ulp * kRoundingSlack < half_ulp;
}

}  // namespace calculo
