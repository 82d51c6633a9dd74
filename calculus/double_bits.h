// A double's 64 bits and back, for the checks that read its exponent and
// significand (std::bit_cast is missing from the WebAssembly build's library).
#pragma once

#include <cstdint>
#include <cstring>

namespace calculo {

inline std::uint64_t bits_of(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double double_of(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace calculo
