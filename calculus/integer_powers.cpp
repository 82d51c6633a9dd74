#include "calculus/integer_powers.h"

#include <cmath>
#include <cstdint>

#include "calculus/double_bits.h"

namespace calculo {

namespace {

// The power is worked out in integers: x's significand as a 64-bit fraction
// of 2^64, multiplied by itself and cut back to its top 64 bits at every
// step, so the result is never above the exact power and below it by less
// than 15 of its last units, each 2^-11 of an ulp of the double (see below).
//
// glibc's pow (sysdeps/ieee754/dbl-64/e_pow.c) and the WebAssembly build's
// musl pow, of the same origin, document their worst-case error as 0.54 ulp.
// Where the exact power lies within 0.5 - kMargin ulp of a double, the
// neighbours of that double lie at least 0.5 + kMargin ulp away, beyond that
// reach: pow returns that double. The margin is well beyond the 0.04.
constexpr double kMargin = 0.1;

constexpr std::uint64_t kMantissa = (std::uint64_t{1} << 52) - 1;
constexpr int kBias = 1023;
// |x| in [2^-200, 2^200): x^5 an ordinary double, far from overflow.
constexpr int kLowestExponent = -200, kHighestExponent = 199;

// The last 11 bits of the 64-bit power are what the double leaves out: an
// ulp is 2048 units. With the exact power up to 15 units above, it lies
// within 0.5 - kMargin ulp (kWithin units) of the double below where those
// bits are at most kWithin - 15, and of the double above where they are at
// least 2048 - kWithin.
constexpr std::uint64_t kUlpUnits = 2048, kMostShortfall = 15;
constexpr std::uint64_t kWithin = static_cast<std::uint64_t>((0.5 - kMargin) * kUlpUnits);  // 819
constexpr std::uint64_t kRoundDownUpTo = kWithin - kMostShortfall;
constexpr std::uint64_t kRoundUpFrom = kUlpUnits - kWithin;

struct WideProduct {
  std::uint64_t high, low;
};

// a * b exactly, as 128 bits (in WebAssembly too, as 64-bit halves).
WideProduct product_of(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

}  // namespace

template <int power>
bool power_without_pow(double x, double* value) {
  static_assert(power >= 3 && power <= 5);
  const std::uint64_t bits = bits_of(x);
  const int exponent = static_cast<int>(bits >> 52 & 0x7ff) - kBias;
  if (exponent < kLowestExponent || exponent > kHighestExponent) return false;
  // x = significand * 2^(exponent - 63), significand in [2^63, 2^64).
  const std::uint64_t significand = ((bits & kMantissa) | (std::uint64_t{1} << 52)) << 11;
  // x^k = (working + shortfall) * 2^scale, 0 <= shortfall < s_k, working in
  // [2^63, 2^64). Each step takes the top 64 bits of working * significand
  // (one bit more when the top one is 0), losing less than 1 unit and at
  // most doubling the shortfall carried: s_1 = 0, s_2 < 1, s_3 < 3, s_4 < 7,
  // s_5 < 15.
  std::uint64_t working = significand;
  int scale = exponent - 63;
  for (int step = 1; step < power; ++step) {
    const WideProduct product = product_of(working, significand);
    scale += exponent - 63 + 64;
    working = product.high;
    if (working >> 63 == 0) {
      working = working << 1 | product.low >> 63;
      --scale;
    }
  }
  const std::uint64_t left_out = working & (kUlpUnits - 1);
  if (left_out > kRoundDownUpTo && left_out < kRoundUpFrom) return false;              // near a tie
  const std::uint64_t nearest = (working >> 11) + (left_out >= kRoundUpFrom ? 1 : 0);  // up to 2^53
  // At a power of two (or next below one, or rounded up to one) the
  // neighbours are not equally far.
  const std::uint64_t fraction = nearest & kMantissa;
  if (fraction == 0 || fraction == kMantissa) return false;
  const std::uint64_t biased_exponent = static_cast<std::uint64_t>(scale + 11 + 52 + kBias);
  const std::uint64_t sign = power % 2 == 1 ? bits & (std::uint64_t{1} << 63) : 0;
  *value = double_of(sign | biased_exponent << 52 | fraction);
  return true;
}

// Kept a call, as pow was, so that the polynomial's small term functions
// still fold into their callers.
template <int power>
[[gnu::noinline]] double integer_power(double x) {
  double value;
  if (power_without_pow<power>(x, &value)) return value;
  return std::pow(x, static_cast<double>(power));
}

template bool power_without_pow<3>(double, double*);
template bool power_without_pow<4>(double, double*);
template bool power_without_pow<5>(double, double*);
template double integer_power<3>(double);
template double integer_power<4>(double);
template double integer_power<5>(double);

}  // namespace calculo
