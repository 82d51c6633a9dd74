/*
 * Reads, computes and writes decimals as a string of digits and a power of ten, so that no binary
 * rounding enters the arithmetic. Text and floats come in through read_decimal, and fractions over
 * a power of two through binary_fraction. Each result passes through normalized, which gives equal
 * values the same digits and exponent. decimal_text relies on that form to place the point from
 * the digit count and the exponent alone.
 */
#include "app/commands/decimal_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/pc/console.h"

namespace calculo {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Puts the number in its one form: no zeros leading or trailing the digits.
ExactDecimal normalized(ExactDecimal value) {
  // Digits that are all zeros, or none at all, become the default zero, which drops the sign and
  // the exponent. Otherwise a nonzero digit remains, so the loop below must stop: "02500" with
  // exponent 0 becomes "25" with exponent 2.
  const std::size_t first = value.digits.find_first_not_of('0');
  if (first == std::string::npos) return ExactDecimal{};
  value.digits.erase(0, first);
  while (value.digits.back() == '0') {
    value.digits.pop_back();
    ++value.exponent;
  }
  return value;
}

}  // namespace

std::optional<ExactDecimal> read_decimal(std::string_view text) {
  std::string word(text);
  // Only the first comma is turned into a point, and only where no point is present; a second
  // comma stays and makes the length check fail.
  if (const std::size_t comma = word.find(','); comma != std::string::npos && word.find('.') == std::string::npos) {
    word[comma] = '.';
  }
  if (word.empty() || platform::scanf_real_length(word) != word.size()) return std::nullopt;
  ExactDecimal value;
  std::size_t at = 0;
  if (word[at] == '+' || word[at] == '-') value.negative = word[at++] == '-';
  value.digits.clear();
  for (; at < word.size() && is_digit(word[at]); ++at) value.digits += word[at];
  if (at < word.size() && word[at] == '.') {
    for (++at; at < word.size() && is_digit(word[at]); ++at) {
      value.digits += word[at];
      // Each decimal moves the exponent down by one: "-2,50" gathers "250" with exponent -2, then
      // normalizes to "25" with exponent -1.
      --value.exponent;
    }
  }
  if (at < word.size()) {  // the exponent, which the grammar has checked
    ++at;
    const bool negative = word[at] == '-';
    if (word[at] == '+' || word[at] == '-') ++at;
    // Far beyond any float: the exact value is not needed past there.
    long exponent = 0;
    // The cap is applied after each digit, so however long the exponent is written, the product
    // stays within a long.
    for (; at < word.size(); ++at) exponent = std::min(exponent * 10 + (word[at] - '0'), 1000000L);
    value.exponent += negative ? -exponent : exponent;
  }
  const bool negative = value.negative;
  value = normalized(value);
  // A negative zero loses its sign here, so "-0" and "0" read as the same value.
  value.negative = negative && !value.is_zero();
  return value;
}

ExactDecimal times(ExactDecimal value, int factor) {
  if (value.is_zero() || factor == 0) return ExactDecimal{};
  std::string product;
  int carry = 0;
  // Long multiplication from the last digit: for "25" × 4, 5 gives 0 and carries 2, 2 gives 0 and
  // carries 1, and the loop after it writes that 1. The "100" is then normalized to "1" with the
  // exponent raised by 2. The sign is kept from value, so factor must not be negative.
  for (std::size_t at = value.digits.size(); at-- > 0;) {
    const int digit = (value.digits[at] - '0') * factor + carry;
    product.insert(product.begin(), static_cast<char>('0' + digit % 10));
    carry = digit / 10;
  }
  for (; carry > 0; carry /= 10) product.insert(product.begin(), static_cast<char>('0' + carry % 10));
  value.digits = product;
  return normalized(value);
}

ExactDecimal binary_fraction(long long numerator, int power) {
  ExactDecimal value;
  value.negative = numerator < 0;
  // Negating as unsigned also holds for the lowest long long, whose magnitude does not fit in the
  // signed type.
  const unsigned long long magnitude = numerator < 0 ? 0ULL - static_cast<unsigned long long>(numerator) : numerator;
  value.digits = std::to_string(magnitude);
  // n / 2^p = n × 5^p / 10^p
  for (int step = 0; step < power; ++step) value = times(value, 5);
  // Subtracted rather than assigned, because times may already have raised the exponent while
  // trimming zeros. For 3 / 2^2 the digits go 3, 15, 75 and the exponent ends at -2, which is
  // 0.75.
  value.exponent -= power;
  value = normalized(value);
  value.negative = numerator < 0;
  return value;
}

ExactDecimal shortest_decimal(float value) {
  char text[40];
  // Tries one significant digit, then two, and stops at the first text that reads back as the same
  // float; nine are enough for every finite float.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return read_decimal(text).value_or(ExactDecimal{});
}

std::string decimal_text(const ExactDecimal& value, const char* minus, bool comma) {
  const char point = comma ? ',' : '.';
  const std::string& digits = value.digits;
  // The power of ten of the first digit: "25" with exponent -1 gives 0, as in 2.5.
  const long leading = value.exponent + static_cast<long>(digits.size()) - 1;
  std::string text;
  if (leading >= -5 && leading <= 5) {
    if (value.exponent >= 0) {
      text = digits + std::string(static_cast<std::size_t>(value.exponent), '0');
    } else {
      // The count of digits before the point; zero or less means that many zeros after it. "25"
      // with exponent -5 gives -3, so "0.00025".
      const long whole = static_cast<long>(digits.size()) + value.exponent;
      if (whole > 0) {
        text =
            digits.substr(0, static_cast<std::size_t>(whole)) + point + digits.substr(static_cast<std::size_t>(whole));
      } else {
        text = std::string("0") + point + std::string(static_cast<std::size_t>(-whole), '0') + digits;
      }
    }
  } else {
    text = digits.substr(0, 1);
    if (digits.size() > 1) text += point + digits.substr(1);
    char exponent[24];
    // The exponent has a sign and at least two digits: "15" with exponent 29 has leading 30 and is
    // written "1.5e+30".
    std::snprintf(exponent, sizeof exponent, "e%c%02ld", leading < 0 ? '-' : '+', std::labs(leading));
    text += exponent;
  }
  return value.negative ? minus + text : text;
}

}  // namespace calculo
