// Exact decimals: what a teacher typed, read exactly and written back; the
// derivatives' coefficients; the class sets' binary fractions.
#include "app/commands/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace calculo {
namespace {

// Reads and writes back in one go, with "(none)" for a text that is refused. The comma changes
// only the writing: both marks are taken when reading.
std::string written(const std::string& text, bool comma = false) {
  const std::optional<ExactDecimal> value = read_decimal(text);
  return value ? decimal_text(*value, "-", comma) : "(none)";
}

TEST(DecimalText, ReadsWhatCoefficientEntryReadsExactly) {
  const struct {
    const char* typed;
    const char* shown;
  } kCases[] = {
      {"0.1", "0.1"},
      {"-3", "-3"},
      {"+2.50", "2.5"},
      {"2,5", "2.5"},
      {"-0", "0"},
      {"000.000", "0"},
      {".5", "0.5"},
      {"5.", "5"},
      {"1e3", "1000"},
      {"1E-3", "0.001"},
      {"12.5e-1", "1.25"},
      {"100000", "100000"},
      {"1234567", "1.234567e+06"},
      {"0.00001", "0.00001"},
      {"0.0000025", "2.5e-06"},
      {"1.5e30", "1.5e+30"},
      {"1e", "(none)"},
      {"abc", "(none)"},
      {"1.2.3", "(none)"},
      {"", "(none)"},
      {"1,5,2", "(none)"},
      {"0x10", "(none)"},
      {"inf", "(none)"},
      {"- 1", "(none)"},
  };
  for (const auto& c : kCases) EXPECT_EQ(written(c.typed), c.shown) << c.typed;
  EXPECT_EQ(written("-2.5", true), "-2,5");
  EXPECT_EQ(written("1.5e30", true), "1,5e+30");
}

TEST(DecimalText, ProductsAreExact) {
  // 99999.99 times 999 is 99899990.01, ten digits that a float could not hold; a product by 0
  // loses the minus sign.
  EXPECT_EQ(decimal_text(times(*read_decimal("0.1"), 5)), "0.5");
  EXPECT_EQ(decimal_text(times(*read_decimal("-1.2345678"), 20)), "-24.691356");
  EXPECT_EQ(decimal_text(times(*read_decimal("99999.99"), 999)), "9.989999001e+07");
  EXPECT_EQ(decimal_text(times(*read_decimal("-7"), 0)), "0");
}

TEST(DecimalText, BinaryFractionsAndFloatsGiveTheirDecimals) {
  // The second argument is a power of two to divide by: 3 / 2^3 is 0.375, -45 / 2^7 is -0.3515625,
  // and 12 / 2^2 comes out whole.
  EXPECT_EQ(decimal_text(binary_fraction(3, 3)), "0.375");
  EXPECT_EQ(decimal_text(binary_fraction(-45, 7)), "-0.3515625");
  EXPECT_EQ(decimal_text(binary_fraction(12, 2)), "3");
  EXPECT_EQ(decimal_text(binary_fraction(0, 9)), "0");
  // Each reads back as the very number.
  for (long long numerator : {1LL, -3LL, 123456789LL}) {
    for (int power : {0, 5, 30}) {
      const std::string text = decimal_text(binary_fraction(numerator, power));
      // An exact comparison is right here: ldexp changes only the exponent, and 123456789 fits in
      // 27 bits, so the expected value carries no rounding.
      EXPECT_EQ(std::strtold(text.c_str(), nullptr), std::ldexp(static_cast<long double>(numerator), -power)) << text;
    }
  }
  // The shortest digits that still name the float, not its full expansion: 0.1f is really a little
  // above 0.1.
  EXPECT_EQ(decimal_text(shortest_decimal(0.1f)), "0.1");
  EXPECT_EQ(decimal_text(shortest_decimal(-3.5f)), "-3.5");
  EXPECT_EQ(decimal_text(shortest_decimal(1e-45f)), "1e-45");
  EXPECT_EQ(decimal_text(shortest_decimal(0.0f)), "0");
  // 16777217 is 2^24 + 1, which no float holds; the literal is already 16777216 before the call.
  EXPECT_EQ(decimal_text(shortest_decimal(16777217.0f)), "1.6777216e+07");
}

}  // namespace
}  // namespace calculo
