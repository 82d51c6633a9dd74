// Differentiation and the evaluation of f(x) and f'(x).
#include "calculus/polynomial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

#include "calculus/program_state.h"
#include "console/coefficients.h"
#include "tests/unit/typed_polynomial.h"

namespace {

// Each derivative coefficient is the nearest float to the exact product.
TEST(Differentiation, EachCoefficientIsTheRoundedExactProduct) {
  const float values[] = {0.1f, -0.3f, 1.0f / 3.0f, -2.5e-30f, 123456.789f, 6.8e37f, -1.7e38f};
  for (float v : values) {
    SCOPED_TRACE(v);
    calculo::ProgramState state = typed_polynomial(v, v, v, v, v, v);
    calculo::differentiate(state);
    const double exact = v;  // five times a float fits a double exactly
    EXPECT_EQ(state.ad, static_cast<float>(5 * exact));
    EXPECT_EQ(state.bd, static_cast<float>(4 * exact));
    EXPECT_EQ(state.cd, static_cast<float>(3 * exact));
    EXPECT_EQ(state.dd, static_cast<float>(2 * exact));
    EXPECT_EQ(state.ed, v);
    EXPECT_EQ(state.f, v);
    EXPECT_EQ(state.derivado, 1);
    EXPECT_EQ(state.ingresado, 1);
  }
}

TEST(Polynomial, ValuesAtAPoint) {
  struct Case {
    float a, b, c, d, e, f;
    double x;
    double value;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0.1f, 0.0, static_cast<double>(0.1f)},  // f(0) is f widened
      {1, 2, 3, 4, 5, 6, 0.0, 6.0},
      {1, 0, 0, 0, 0, 0, -1.0, -1.0},  // odd powers of negative numbers keep their sign
      {0, 0, 1, 0, 0, 0, -2.0, -8.0},
      {1, 0, 0, 0, 0, 0, -0.5, -0.03125},
      {0, 1, 0, 0, 0, 0, -3.0, 81.0},
      {1, -2, 0, 3.5f, 0, -1, 2.0, 32.0 - 32.0 + 14.0 - 1.0},
      {0.1f, 0, 0, 0, 0, 0, 1.0, static_cast<double>(0.1f)},
      // 2^53 + 1 + 1: summed in doubles the ones would be lost one by one.
      {281474976710656.0f, 0, 0, 0, 0.5f, 1, 2.0, 9007199254740994.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d << " " << c.e << " " << c.f
                                    << " at " << c.x);
    const calculo::ProgramState state = typed_polynomial(c.a, c.b, c.c, c.d, c.e, c.f);
    EXPECT_EQ(calculo::function_value(state, c.x), c.value);
  }
}

TEST(Polynomial, DerivativeValuesAtAPoint) {
  struct Case {
    float ad, bd, cd, dd, ed;
    double x;
    double value;
  };
  const Case cases[] = {
      {1, 2, 3, 4, 0.1f, 0.0, static_cast<double>(0.1f)},  // f'(0) is ed widened
      {0, 1, 0, 0, 0, -1.0, -1.0},
      {0, 1, 0, 0, 0, -0.5, -0.125},
      {1, 0, 0, 0, 0, -2.0, 16.0},
      {5, -8, 0, 7, 0, 1.0, 4.0},
      // 2^53 + 1 + 1 again, from the fourth power.
      {562949953421312.0f, 0, 0, 0.5f, 1, 2.0, 9007199254740994.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ad << " " << c.bd << " " << c.cd << " " << c.dd << " " << c.ed << " at "
                                    << c.x);
    calculo::ProgramState state{};
    state.ad = c.ad;
    state.bd = c.bd;
    state.cd = c.cd;
    state.dd = c.dd;
    state.ed = c.ed;
    EXPECT_EQ(calculo::derivative_value(state, c.x), c.value);
  }
}

}  // namespace

namespace {

// Every term taken with pow, as the values are defined: the coefficients
// from the highest power down, the powers from the square up taken with
// pow, then the linear term and the constant, summed left to right in
// extended precision.
double with_every_power(std::initializer_list<long double> coefficients, double x) {
  int power = static_cast<int>(coefficients.size()) - 1;
  long double sum = 0;
  bool first = true;
  for (const long double coefficient : coefficients) {
    const long double term = power >= 2   ? coefficient * std::pow(x, static_cast<double>(power))
                             : power == 1 ? coefficient * x
                                          : coefficient;
    sum = first ? term : sum + term;
    first = false;
    --power;
  }
  return static_cast<double>(sum);
}

double function_with_every_power(const calculo::ProgramState& s, double x) {
  return with_every_power({s.a, s.b, s.c, s.d, s.e, s.f}, x);
}
double derivative_with_every_power(const calculo::ProgramState& s, double x) {
  return with_every_power({s.ad, s.bd, s.cd, s.dd, s.ed}, x);
}
double second_derivative_with_every_power(const calculo::ProgramState& s, double x) {
  return with_every_power({4.0L * s.ad, 3.0L * s.bd, 2.0L * s.cd, s.dd}, x);
}

bool same_double(double left, double right) {
  return std::isnan(left) ? std::isnan(right) : left == right && std::signbit(left) == std::signbit(right);
}

// Zero coefficients, of either sign, skip their powers: the values stay
// the same to the sign of a zero result, and NaN or infinite powers still
// come out as pow gives them.
TEST(Polynomial, ZeroCoefficientsGiveTheValuesOfEveryPower) {
  const float coefficients[] = {0.0f, -0.0f, 1.0f, -3.0f, 1e-45f};
  const double xs[] = {0.0, -0.0, 1.5, -1.5, -1e-80, 1e-320, -2e60, 1e61, -1e62, INFINITY, -INFINITY, NAN};
  for (float zero_or_not : coefficients) {
    for (float other : {0.0f, -0.0f, 2.0f}) {
      for (double x : xs) {
        SCOPED_TRACE(testing::Message() << zero_or_not << " and " << other << " at " << x);
        calculo::ProgramState s = typed_polynomial(zero_or_not, other, zero_or_not, other, zero_or_not, other);
        s.ad = zero_or_not;
        s.bd = other;
        s.cd = zero_or_not;
        s.dd = other;
        s.ed = -zero_or_not;
        EXPECT_TRUE(same_double(calculo::function_value(s, x), function_with_every_power(s, x)));
        EXPECT_TRUE(same_double(calculo::derivative_value(s, x), derivative_with_every_power(s, x)));
        EXPECT_TRUE(same_double(calculo::second_derivative_value(s, x), second_derivative_with_every_power(s, x)));
      }
    }
  }
}

}  // namespace

namespace {

// The values written out as defined: each coefficient widened times its
// power of x (pow from the square up, each power a constant as the program
// has it), summed left to right in extended precision, stored as a double.
double literal_function(const calculo::ProgramState& s, double x) {
  long double sum = static_cast<long double>(s.a) * std::pow(x, 5.0);
  sum = sum + static_cast<long double>(s.b) * std::pow(x, 4.0);
  sum = sum + static_cast<long double>(s.c) * std::pow(x, 3.0);
  sum = sum + static_cast<long double>(s.d) * std::pow(x, 2.0);
  sum = sum + static_cast<long double>(s.e) * x;
  return static_cast<double>(sum + static_cast<long double>(s.f));
}
double literal_derivative(const calculo::ProgramState& s, double x) {
  long double sum = static_cast<long double>(s.ad) * std::pow(x, 4.0);
  sum = sum + static_cast<long double>(s.bd) * std::pow(x, 3.0);
  sum = sum + static_cast<long double>(s.cd) * std::pow(x, 2.0);
  sum = sum + static_cast<long double>(s.dd) * x;
  return static_cast<double>(sum + static_cast<long double>(s.ed));
}
double literal_second_derivative(const calculo::ProgramState& s, double x) {
  long double sum = 4.0L * s.ad * std::pow(x, 3.0);
  sum = sum + 3.0L * s.bd * std::pow(x, 2.0);
  sum = sum + 2.0L * s.cd * x;
  return static_cast<double>(sum + static_cast<long double>(s.dd));
}

// Coefficients as students type them and as a search for slow inputs does:
// zeros of both signs, small whole numbers and halves whose terms cancel
// to an exact 0, and floats of every size.
float some_coefficient(std::mt19937& random) {
  switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0: return 0.0f;
    case 1: return -0.0f;
    case 2: return static_cast<float>(std::uniform_int_distribution<int>(-6, 6)(random)) / 2;
    default: {
      const float mantissa = std::uniform_real_distribution<float>(-1, 1)(random);
      return std::ldexp(mantissa, std::uniform_int_distribution<int>(-149, 127)(random));
    }
  }
}

// Abscissas as the sweeps reach them and beyond: steps of 0.03 / esc, whole
// numbers and halves (where such coefficients cancel), tiny, subnormal and
// huge values on both sides of 1e60, and the values that are not numbers.
std::vector<double> some_abscissas(std::mt19937& random) {
  std::vector<double> xs = {0.0,  -0.0,  1.0,     -1.0,     0.5,   -2.0,     3.0,       4.9e-324, -1e-310,
                            1e60, -1e60, 9.99e59, -9.99e59, 1e200, INFINITY, -INFINITY, NAN};
  const long double step = 0.03L / std::uniform_int_distribution<int>(1, 32767)(random);
  double x = -std::uniform_int_distribution<int>(0, 160)(random);
  for (int k = 0; k < 20; ++k) xs.push_back(x = static_cast<double>(x + step));
  for (int k = 0; k < 20; ++k) {
    xs.push_back(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                            std::uniform_int_distribution<int>(-1074, 1023)(random)));
    xs.push_back(std::uniform_real_distribution<double>(-400, 400)(random));
  }
  return xs;
}

// Every value, its sign of zero too, is the literal one: the polynomials
// and the last value kept between calls follow each change of a
// coefficient, a -0 for a +0 as well, and each x asked again (a round
// starts at the abscissa the last one ended at, each abscissa asked twice).
TEST(Polynomial, ValuesAreTheLiteralSums) {
  std::mt19937 random(20261224);
  double last_x = 1.0;
  for (int round = 0; round < 3000; ++round) {
    calculo::ProgramState s =
        typed_polynomial(some_coefficient(random), some_coefficient(random), some_coefficient(random),
                         some_coefficient(random), some_coefficient(random), some_coefficient(random));
    if (round % 2 == 0) {
      calculo::differentiate(s);
    } else {
      s.ad = some_coefficient(random);
      s.bd = some_coefficient(random);
      s.cd = some_coefficient(random);
      s.dd = some_coefficient(random);
      s.ed = some_coefficient(random);
    }
    std::vector<double> xs = some_abscissas(random);
    xs.insert(xs.begin(), last_x);
    for (const double x : xs) {
      for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(testing::Message() << "round " << round << " at " << x << (again ? ", asked again" : ""));
        ASSERT_TRUE(same_double(calculo::function_value(s, x), literal_function(s, x)));
        ASSERT_TRUE(same_double(calculo::derivative_value(s, x), literal_derivative(s, x)));
        ASSERT_TRUE(same_double(calculo::second_derivative_value(s, x), literal_second_derivative(s, x)));
      }
    }
    last_x = xs.back();
  }
}

// One power and the constant, the commonest shape (3x^2 - 3 is the
// derivative of x^3 - 3x): odd coefficients make products that fall
// between doubles, on a tie too, and constants of every size move the sum
// onto, off and next to a tie; every value is the literal one.
TEST(Polynomial, APowerAndAConstantAreTheLiteralSums) {
  std::mt19937 random(3);
  for (int round = 0; round < 20000; ++round) {
    calculo::ProgramState s{};
    const float coefficient = static_cast<float>(2 * std::uniform_int_distribution<int>(-40, 40)(random) + 1);
    const float constant = std::ldexp(std::uniform_int_distribution<int>(1, 7)(random) * (round % 2 ? 1.0f : -1.0f),
                                      std::uniform_int_distribution<int>(-120, 10)(random));
    const double x = std::ldexp(std::uniform_real_distribution<double>(-2, 2)(random),
                                std::uniform_int_distribution<int>(-20, 8)(random));
    float* powers[] = {&s.ad, &s.bd, &s.cd, &s.dd};
    *powers[round % 4] = coefficient;
    s.ed = constant;
    SCOPED_TRACE(testing::Message() << coefficient << " x^" << 4 - round % 4 << " + " << constant << " at " << x);
    ASSERT_TRUE(same_double(calculo::derivative_value(s, x), literal_derivative(s, x)));
    ASSERT_TRUE(same_double(calculo::second_derivative_value(s, x), literal_second_derivative(s, x)));
  }
}

// A zero's sign alone changes the value's sign of zero.
TEST(Polynomial, TheSignOfAZeroCoefficientIsFollowed) {
  for (const float zero : {0.0f, -0.0f, 0.0f}) {
    calculo::ProgramState s = typed_polynomial(-0.0f, -0.0f, -0.0f, -0.0f, -0.0f, zero);
    s.ad = s.bd = s.cd = s.dd = -0.0f;
    s.ed = zero;
    EXPECT_EQ(std::signbit(calculo::function_value(s, 2.0)), std::signbit(zero));
    EXPECT_EQ(std::signbit(calculo::derivative_value(s, 2.0)), std::signbit(zero));
    s.dd = zero;
    EXPECT_EQ(std::signbit(calculo::second_derivative_value(s, 2.0)), std::signbit(zero));
  }
}

}  // namespace
