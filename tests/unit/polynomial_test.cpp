// Differentiation and the evaluation of f(x) and f'(x).
#include "app/polynomial.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/program_state.h"
#include "console/coefficients.h"

namespace {

calculo::ProgramState with_coefficients(float a, float b, float c, float d, float e, float f) {
  calculo::ProgramState state{};
  state.a = a;
  state.b = b;
  state.c = c;
  state.d = d;
  state.e = e;
  state.f = f;
  state.ingresado = 1;
  return state;
}

// Each derivative coefficient is the nearest float to the exact product.
TEST(Differentiation, EachCoefficientIsTheRoundedExactProduct) {
  const float values[] = {0.1f, -0.3f, 1.0f / 3.0f, -2.5e-30f, 123456.789f, 6.8e37f, -1.7e38f};
  for (float v : values) {
    SCOPED_TRACE(v);
    calculo::ProgramState state = with_coefficients(v, v, v, v, v, v);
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
    const calculo::ProgramState state = with_coefficients(c.a, c.b, c.c, c.d, c.e, c.f);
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
