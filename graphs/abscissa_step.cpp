#include "graphs/abscissa_step.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace calculo {

namespace {

// The extended sum's own rounding moves it by at most 2^(55 - p) half ulps
// of the double sum (p the long double's significand bits, 113 or 64); the
// rest covers the rounding of the test itself.
const double kRoundingSlack = static_cast<double>(std::numeric_limits<long double>::epsilon()) * 0x1p54 + 0x1p-40;

constexpr std::uint64_t kMantissa = (std::uint64_t{1} << 52) - 1;

// The x87 adds in long double in hardware, one instruction: there the
// two-sum's test costs more than the sum it spares.
constexpr bool kHardwareLongDouble = std::numeric_limits<long double>::digits == 64;

}  // namespace

double AbscissaStep::after(double x) const {
  if constexpr (kHardwareLongDouble) return static_cast<double>(x + step_);
  // x + high_ = sum + error exactly (Knuth's two-sum), so x + step_ is
  // sum + rest, rest = error + (step_ - high_), computed within 2^-50 of
  // |error| + |low_|.
  const double sum = x + high_;
  const double high_part = sum - x;
  const double error = (x - (sum - high_part)) + (high_ - high_part);
  const double rest = error + low_;
  std::uint64_t bits;
  std::memcpy(&bits, &sum, sizeof bits);
  const int biased_exponent = static_cast<int>(bits >> 52 & 0x7ff);
  // A sum of ordinary size and not a power of two: the doubles on both
  // sides of it are one ulp away.
  if (biased_exponent > 64 && biased_exponent < 0x7ff && (bits & kMantissa) != 0) {
    double half_ulp;
    const std::uint64_t half_ulp_bits = static_cast<std::uint64_t>(biased_exponent - 53) << 52;
    std::memcpy(&half_ulp, &half_ulp_bits, sizeof half_ulp);
    const double slack = (std::fabs(error) + std::fabs(low_)) * 0x1p-50 + half_ulp * kRoundingSlack;
    if (std::fabs(rest) + slack < half_ulp) return sum;
  }
  return static_cast<double>(x + step_);
}

}  // namespace calculo
