#include "platform/pc/six_decimals.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Below this magnitude the value in millionths fits in 64 bits, and the
// value has bits below the binary point (2^52 is far above it).
constexpr double kFastLimit = 1e13;

// "00" to "99", two digits at a time.
struct DigitPairs {
  char text[100][2];
};
constexpr DigitPairs make_digit_pairs() {
  DigitPairs pairs{};
  for (int number = 0; number < 100; ++number) {
    pairs.text[number][0] = static_cast<char>('0' + number / 10);
    pairs.text[number][1] = static_cast<char>('0' + number % 10);
  }
  return pairs;
}
constexpr DigitPairs kDigitPairs = make_digit_pairs();

int write_digits(std::uint64_t number, char* out) {
  if (number < 10) {  // the readout's usual whole part
    out[0] = static_cast<char>('0' + number);
    return 1;
  }
  char reversed[20];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  for (int at = 0; at < count; ++at) out[at] = reversed[count - 1 - at];
  return count;
}

// The magnitude in millionths, rounded to nearest with ties to even, as
// printf rounds: exact, from the binary value itself.
std::uint64_t millionths(double magnitude) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased_exponent = static_cast<int>(bits >> 52);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;  // of the mantissa's last bit, for subnormals
  if (biased_exponent != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased_exponent - 1075;
  }
  using Wide = unsigned __int128;
  const Wide scaled = static_cast<Wide>(mantissa) * 1000000u;
  const int shift = -exponent;  // at least 1 below kFastLimit
  if (shift < 64) {
    // Magnitudes from 2^-11 up, the readout's usual ones: the bits below
    // the point all lie in the low word.
    const auto low = static_cast<std::uint64_t>(scaled);
    std::uint64_t quotient = static_cast<std::uint64_t>(scaled >> shift);
    const std::uint64_t remainder = low & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0)) ++quotient;
    return quotient;
  }
  if (shift >= 127) return 0;  // below a millionth by far
  std::uint64_t quotient = static_cast<std::uint64_t>(scaled >> shift);
  const Wide remainder = scaled & ((Wide{1} << shift) - 1);
  const Wide half = Wide{1} << (shift - 1);
  if (remainder > half || (remainder == half && (quotient & 1) != 0)) ++quotient;
  return quotient;
}

// Huge, infinite or NaN: the library's own. Out of line, so that its buffer
// stays out of the usual path.
[[gnu::noinline]] int format_by_the_library(double value, char* out) {
  char text[kSixDecimalsCapacity + 1];
  const int length = std::snprintf(text, sizeof text, "%lf", value);
  std::memcpy(out, text, static_cast<std::size_t>(length));
  return length;
}

}  // namespace

int format_six_decimals(double value, char* out) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < kFastLimit)) return format_by_the_library(value, out);
  int length = 0;
  if (std::signbit(value)) out[length++] = '-';
  const std::uint64_t total = millionths(magnitude);
  length += write_digits(total / 1000000, out + length);
  out[length++] = '.';
  const auto fraction = static_cast<std::uint32_t>(total % 1000000);
  std::memcpy(out + length, kDigitPairs.text[fraction / 10000], 2);
  std::memcpy(out + length + 2, kDigitPairs.text[fraction / 100 % 100], 2);
  std::memcpy(out + length + 4, kDigitPairs.text[fraction % 100], 2);
  return length + 6;
}

}  // namespace platform
