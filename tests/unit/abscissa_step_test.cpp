// A sweep's step done in doubles against the extended sum it stands for,
// static_cast<double>(x + step), along the sweeps themselves, at random,
// and at sums that fall on a tie between two doubles or next to one.
#include "graphs/abscissa_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using calculo::AbscissaStep;

double literal_after(double x, long double step) { return static_cast<double>(x + step); }

bool same_double(double left, double right) {
  return std::isnan(left) ? std::isnan(right) : left == right && std::signbit(left) == std::signbit(right);
}

// Every step of the annotation sweeps (0.03 / esc, from -(bound / esc) and
// from 0 both ways) and of the curves (0.01 both ways), across the screen.
TEST(AbscissaStep, EveryStepOfTheSweeps) {
  std::vector<int> scales;
  for (int scale = 1; scale <= 64; ++scale) scales.push_back(scale);
  for (int scale = 65; scale <= 32767; scale += 163) scales.push_back(scale);
  scales.push_back(32767);
  for (const int scale : scales) {
    const long double size = 0.03 / static_cast<long double>(scale);
    for (const long double step : {size, -size}) {
      const AbscissaStep next(step);
      for (double x = step > 0 ? -(160 / scale) : 0; std::fabs(scale * x) < 320;) {
        const double expected = literal_after(x, step);
        ASSERT_TRUE(same_double(next.after(x), expected)) << "scale " << scale << " at " << x;
        x = expected;
      }
    }
  }
  for (const long double step : {static_cast<long double>(0.01), -static_cast<long double>(0.01)}) {
    const AbscissaStep next(step);
    for (double x = 0; std::fabs(x) < 320;) {
      const double expected = literal_after(x, step);
      ASSERT_TRUE(same_double(next.after(x), expected)) << x;
      x = expected;
    }
  }
}

// Abscissas and steps of every size and sign, zeros and the values that
// are not numbers.
TEST(AbscissaStep, AnyAbscissaAndStep) {
  std::mt19937_64 random(7);
  const auto any_double = [&](int lowest_exponent, int highest_exponent) {
    return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                      std::uniform_int_distribution<int>(lowest_exponent, highest_exponent)(random));
  };
  const double special[] = {0.0, -0.0, INFINITY, -INFINITY, NAN, 4.9e-324, -2.2250738585072014e-308, 1.0, 0.5};
  for (int round = 0; round < 3000; ++round) {
    // A third of the steps and abscissas tiny: sums near and below the
    // smallest ordinary double.
    const bool tiny = round % 3 == 0;
    const long double step = static_cast<long double>(tiny ? any_double(-1074, -1000) : any_double(-60, 10)) /
                             std::uniform_int_distribution<int>(1, 32767)(random);
    const AbscissaStep next(step);
    for (int k = 0; k < 50; ++k) {
      const double x = tiny ? any_double(-1074, -1000) : k < 25 ? any_double(-1074, 1023) : any_double(-70, 12);
      ASSERT_TRUE(same_double(next.after(x), literal_after(x, step))) << x << " + " << static_cast<double>(step);
    }
    for (const double x : special) ASSERT_TRUE(same_double(next.after(x), literal_after(x, step))) << x;
  }
}

// Sums on a tie between two doubles and next to one: a few long double
// ulps to either side, and closer than half of one, where the extended
// sum rounds onto the tie and its second rounding goes to the even double.
TEST(AbscissaStep, SumsAtAndNextToATie) {
  std::mt19937_64 random(11);
  int ties = 0;
  for (int round = 0; round < 20000; ++round) {
    const double x = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                std::uniform_int_distribution<int>(-20, 10)(random));
    const double near = x + std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                       std::uniform_int_distribution<int>(-30, 0)(random)) *
                                std::fabs(x);
    const long double tie = static_cast<long double>(near) + (std::nextafter(near, INFINITY) - near) / 2.0L;
    const long double to_tie = tie - x;
    if (x + to_tie != tie) continue;  // not exact in this long double
    ++ties;
    const long double tie_ulp = std::nextafter(tie, static_cast<long double>(INFINITY)) - tie;
    for (int quarters = -6; quarters <= 6; ++quarters) {
      const long double step = to_tie + quarters * tie_ulp / 4;
      ASSERT_TRUE(same_double(AbscissaStep(step).after(x), literal_after(x, step))) << x << " " << quarters;
    }
  }
  EXPECT_GT(ties, 10000);
}

// Sums just below a power of two, where the doubles below are half as far
// apart as those above.
TEST(AbscissaStep, SumsJustBelowAPowerOfTwo) {
  std::mt19937_64 random(13);
  for (int round = 0; round < 2000; ++round) {
    const int exponent = std::uniform_int_distribution<int>(-30, 30)(random);
    const double power = std::ldexp(1.0, exponent);
    const double x = power * std::uniform_real_distribution<double>(0.25, 0.999)(random);
    const double ulp_above = std::ldexp(1.0, exponent - 52);
    for (const double below : {0.2, 0.26, 0.3, 0.45, 0.49, 0.5, 0.51, 0.74, 0.76}) {
      const long double step = (static_cast<long double>(power) - x) - below * ulp_above;
      ASSERT_TRUE(same_double(AbscissaStep(step).after(x), literal_after(x, step))) << x << " " << below;
      ASSERT_TRUE(same_double(AbscissaStep(-step).after(-x), literal_after(-x, -step))) << -x << " " << below;
    }
  }
}

}  // namespace
