// Numbers written in decimals and kept exactly: the coefficients as a
// teacher typed them ("0.1", "-2,5", "1e-3"), the derivatives' coefficients
// worked out from them, and the coefficients a class set makes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calculo {

// ±digits × 10^exponent, with no zeros at either end of digits; zero is
// "0" with exponent 0.
struct ExactDecimal {
  bool negative = false;
  std::string digits = "0";
  long exponent = 0;
  bool is_zero() const { return digits == "0"; }
};

// A number in the grammar of coefficient entry ("%f": an optional sign,
// digits with an optional point, an optional exponent), a comma standing
// for the point; nullopt for anything else.
std::optional<ExactDecimal> read_decimal(std::string_view text);

// value × factor, exactly; factor from 1 to 1000.
ExactDecimal times(ExactDecimal value, int factor);

// numerator / 2^power, exactly (power from 0 to 60): every float is one.
ExactDecimal binary_fraction(long long numerator, int power);

// The shortest decimal that reads back as the float.
ExactDecimal shortest_decimal(float value);

// Every digit, with a point where its leading digit is from 10^-5 to
// 10^5 ("0.00025", "-12.5", "100000") and in scientific notation beyond
// ("1.5e+30", "2.5e-07"), as six-digit numbers are written elsewhere.
// minus: "-" or the print minus "−"; comma: a decimal comma.
std::string decimal_text(const ExactDecimal& value, const char* minus = "-", bool comma = false);

}  // namespace calculo
