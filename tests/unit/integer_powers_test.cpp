// x^3, x^4 and x^5 against std::pow bit for bit: doubles of every binade,
// the abscissas the sweeps step through, powers that are doubles, ties and
// near ties (which must go to pow), powers of two and the ends of the range.
#include "calculus/integer_powers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "calculus/double_bits.h"

namespace {

using calculo::bits_of;
using calculo::integer_power;
using calculo::power_without_pow;

// Bit for bit, NaN for NaN.
bool same_as_pow(double value, double x, int power) {
  const double expected = std::pow(x, static_cast<double>(power));
  return std::isnan(expected) ? std::isnan(value) : bits_of(value) == bits_of(expected);
}

void expect_each_power_is_pows(double x) {
  EXPECT_TRUE(same_as_pow(integer_power<3>(x), x, 3)) << "x^3 at " << x;
  EXPECT_TRUE(same_as_pow(integer_power<4>(x), x, 4)) << "x^4 at " << x;
  EXPECT_TRUE(same_as_pow(integer_power<5>(x), x, 5)) << "x^5 at " << x;
}

// Each power's value where it goes without pow, and how often it does.
struct Tally {
  long asked = 0, without_pow = 0;
};

template <int power>
bool check(double x, Tally& tally) {
  double value = 0;
  const bool fast = power_without_pow<power>(x, &value);
  ++tally.asked;
  tally.without_pow += fast ? 1 : 0;
  if (fast && !same_as_pow(value, x, power)) return false;
  return same_as_pow(integer_power<power>(x), x, power);
}

constexpr int kPerBinade = 5000;

// Random significands and signs in every binade where the power may go
// without pow, and a few beyond: 421 binades, about 6.3 million powers. The
// exact power falls within 0.1 ulp of a tie (or 0.107 below one) a fifth of
// the time, so in the range four fifths of them go without pow.
TEST(IntegerPowers, RandomDoublesOfEveryBinadeAreWhatPowGives) {
  std::mt19937_64 random(20261224);
  std::uniform_int_distribution<std::uint64_t> significand(0, (std::uint64_t{1} << 52) - 1);
  Tally tallies[3], beyond;
  for (int exponent = -210; exponent <= 210; ++exponent) {
    const bool in_range = exponent >= -200 && exponent < 200;
    for (int k = 0; k < kPerBinade; ++k) {
      const std::uint64_t sign = random() & std::uint64_t{1} << 63;
      const std::uint64_t bits = sign | static_cast<std::uint64_t>(exponent + 1023) << 52 | significand(random);
      const double x = calculo::double_of(bits);
      ASSERT_TRUE(check<3>(x, in_range ? tallies[0] : beyond)) << "x^3 at " << x;
      ASSERT_TRUE(check<4>(x, in_range ? tallies[1] : beyond)) << "x^4 at " << x;
      ASSERT_TRUE(check<5>(x, in_range ? tallies[2] : beyond)) << "x^5 at " << x;
    }
  }
  for (const Tally& tally : tallies) {
    const double share = static_cast<double>(tally.without_pow) / static_cast<double>(tally.asked);
    EXPECT_GT(share, 0.78);  // 1 - 424 / 2048
    EXPECT_LT(share, 0.81);
  }
  EXPECT_EQ(beyond.without_pow, 0);
}

// Every abscissa of the sweeps at the scales of the slowest inputs and of
// x^3 - 3x: the curves' steps of 0.01 and the annotations' of 0.03 / scale,
// from 0 both ways and from the left end, as the views add them (the
// extended sum rounded to a double).
TEST(IntegerPowers, TheSweepsAbscissasAreWhatPowGives) {
  Tally tallies[3];
  const auto sweep = [&](double from, long double step, double bound) {
    for (double x = from; std::fabs(x) < bound; x = static_cast<double>(x + step)) {
      ASSERT_TRUE(check<3>(x, tallies[0])) << "x^3 at " << x;
      ASSERT_TRUE(check<4>(x, tallies[1])) << "x^4 at " << x;
      ASSERT_TRUE(check<5>(x, tallies[2])) << "x^5 at " << x;
    }
  };
  for (const int scale : {1, 2, 3, 50, 32767}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    sweep(0, 0.01L, 320.0 / scale + 0.02);
    sweep(0, -0.01L, 320.0 / scale + 0.02);
    const long double annotation = 0.03L / scale;
    sweep(0, annotation, 150.0 / scale);
    sweep(0, -annotation, 150.0 / scale);
    sweep(-(150 / scale), annotation, 150.0 / scale + 1);
    sweep(-(100 / scale), annotation, 100.0 / scale + 1);
  }
  for (const Tally& tally : tallies) EXPECT_GT(tally.without_pow, tally.asked * 3 / 4);
}

// Odd whole numbers k times powers of two: where k^power fits a double it
// is the answer, without pow; where it has one bit more it is a tie and
// must go to pow; with a few bits more it lies at a known distance from a
// double, and goes to pow whenever that is within 0.1 ulp of a tie, and
// never beyond 0.108 (between, the margin's ends, pow's answer is all that
// is asked).
template <int power>
void check_whole_powers() {
  const double highest = std::pow(2.0, 62.0 / power);  // k^power in 62 bits
  int doubles = 0, ties = 0, near_ties = 0;
  for (std::uint64_t k = 3; static_cast<double>(k) < highest; k += 2) {
    std::uint64_t exact = 1;
    for (int step = 0; step < power; ++step) exact *= k;
    const int bits = 64 - __builtin_clzll(exact);
    const int left_out = bits > 53 ? bits - 53 : 0;
    const std::uint64_t rest = exact & ((std::uint64_t{1} << left_out) - 1);
    const double from_tie = left_out == 0 ? 0.5 : std::fabs(std::ldexp(static_cast<double>(rest), -left_out) - 0.5);
    // Some binades of x, with either sign.
    for (const int exponent : {-180, -1, 0, 7}) {
      for (const double sign : {1.0, -1.0}) {
        const double x = sign * std::ldexp(static_cast<double>(k), exponent);
        double value = 0;
        const bool fast = power_without_pow<power>(x, &value);
        ASSERT_TRUE(same_as_pow(integer_power<power>(x), x, power)) << k << " * 2^" << exponent;
        if (from_tie > 0.108) {
          ASSERT_TRUE(fast) << k << "^" << power << " is " << from_tie << " ulp from a tie";
          ASSERT_TRUE(same_as_pow(value, x, power)) << k << " * 2^" << exponent;
        } else if (from_tie < 0.1) {
          ASSERT_FALSE(fast) << k << "^" << power << " is " << from_tie << " ulp from a tie";
        }
      }
    }
    doubles += left_out == 0;
    ties += left_out == 1;
    near_ties += left_out > 1 && from_tie < 0.1;
  }
  EXPECT_GT(doubles, 100);
  EXPECT_GT(ties, 10);
  EXPECT_GT(near_ties, 100);
}

TEST(IntegerPowers, WholeNumbersTiesAndNearTies) {
  check_whole_powers<3>();
  check_whole_powers<4>();
  check_whole_powers<5>();
}

// Powers of two and their neighbours, whose powers lie next to a power of
// two (unequal neighbours there: pow decides), and the range's ends.
TEST(IntegerPowers, PowersOfTwoAndTheEndsOfTheRange) {
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double two_to = std::ldexp(1.0, exponent);
    for (const double x : {two_to, -two_to, std::nextafter(two_to, 0.0), std::nextafter(two_to, double{INFINITY}),
                           -std::nextafter(two_to, double{INFINITY})}) {
      expect_each_power_is_pows(x);
    }
    double value;
    EXPECT_FALSE(power_without_pow<3>(two_to, &value)) << two_to;
    EXPECT_FALSE(power_without_pow<4>(two_to, &value)) << two_to;
    EXPECT_FALSE(power_without_pow<5>(two_to, &value)) << two_to;
  }
  const double limits[] = {0.0,
                           -0.0,
                           INFINITY,
                           -INFINITY,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(),
                           1.5 * 0x1p-200,
                           std::nextafter(0x1p-200, 0.0),
                           1.5 * 0x1p199,
                           std::nextafter(0x1p200, INFINITY),
                           1e61,
                           -3e62,
                           1e-62,
                           -3e-65};
  for (const double x : limits) expect_each_power_is_pows(x);
  double value = 7;
  for (const double x : {0.0, double{INFINITY}, std::numeric_limits<double>::quiet_NaN(), 1e-70, 1e70}) {
    EXPECT_FALSE(power_without_pow<3>(x, &value)) << x;
    EXPECT_FALSE(power_without_pow<5>(x, &value)) << x;
  }
  EXPECT_EQ(value, 7);  // untouched where pow is left to answer
}

}  // namespace
