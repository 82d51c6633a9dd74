// The numbers of the table of points: six significant digits for people,
// 17 for spreadsheets, at every magnitude, and the formula in plain
// notation.
#include "app/commands/point_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(PointRows, ReadableNumbersKeepSixSignificantDigitsAtEveryMagnitude) {
  struct Case {
    long double value;
    const char* shown;
  };
  const Case cases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {2, "2"},
      {-1.7320508075688772L, "-1.73205"},
      {-0.00001L, "-0.00001"},
      {-9.9999997473787516e-06L, "-0.00001"},
      {0.000666666L, "0.000666666"},
      {3.25e-9L, "3.25e-09"},
      {-1.48148148e-10L, "-1.48148e-10"},
      {999999.4L, "999999"},
      {999999.5L, "1e+06"},
      {-5.04992240709497e14L, "-5.04992e+14"},
      {1e300L * 1e300L, "1e+600"},
      {-1.5e-200L * 1e-200L, "-1.5e-400"},
  };
  for (const Case& c : cases) EXPECT_EQ(calculo::readable_number(c.value), c.shown) << static_cast<double>(c.value);
}

// Beyond double's range, where some C libraries print through double.
TEST(PointRows, FullNumbersBeyondTheDoubleRange) {
  EXPECT_EQ(calculo::full_number(1e300L * 1e300L), "1e+600");
  EXPECT_EQ(calculo::full_number(-2.5e-200L * 1e-200L), "-2.5e-400");
}

TEST(PointRows, FullNumbersGiveBackTheDouble) {
  for (double value : {0.1, -1.5811388300841897, 1e-300, 6.02214076e23, -9.9999997473787516e-06}) {
    const std::string text = calculo::full_number(value);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
  }
}

TEST(PointRows, FormulaInPlainNotation) {
  EXPECT_EQ(calculo::formula_text({1, -2, 0, 0, -1, 0.5f}), "Y = X⁵ - 2X⁴ - X + 0.5");
  EXPECT_EQ(calculo::formula_text({0, 0, -1, 0, 3, 0}, "−"), "Y = −X³ + 3X");
  EXPECT_EQ(calculo::formula_text({0, 0, 0, 0, 0, 0}), "Y = 0");
}

}  // namespace
