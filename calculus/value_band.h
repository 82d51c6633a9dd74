// Whether f(x), f'(x) or f''(x), exactly as function_value,
// derivative_value and second_derivative_value give it, lies strictly
// inside (-limit, limit),
// told from an evaluation in doubles with a proven error bound wherever
// that bound leaves no doubt. The crossing, marker and flat-line sweeps ask
// it at every one of their thousands of steps, where the value in
// extended precision (software arithmetic in WebAssembly) would only be
// compared with the limit.
#pragma once

#include <array>
#include <cmath>

#include "calculus/program_state.h"

namespace calculo {

enum class BandSide { kInside, kOutside, kUnsure };

class ValueBand {
 public:
  // A margin about eight times the bound proven in value_band.cpp.
  static constexpr double kMargin = 0x1p-46;

  // f from a to f; f' from ad to ed; f'' as (4ad)x^3 + (3bd)x^2 + (2cd)x +
  // dd. A margin other than kMargin is for the tests, to see a short one go
  // wrong.
  static ValueBand function(const ProgramState& state, double limit, double margin = kMargin);
  static ValueBand derivative(const ProgramState& state, double limit, double margin = kMargin);
  static ValueBand second_derivative(const ProgramState& state, double limit, double margin = kMargin);

  // kInside where the value is certainly strictly inside the band,
  // kOutside where it certainly is not, kUnsure where only the value itself
  // can tell: near either limit, for |x| > 2^64 or NaN, and always when a
  // coefficient is not finite.
  BandSide at(double x) const {
    const double magnitude = std::fabs(x);
    if (!usable_ || !(magnitude <= 0x1p64)) return BandSide::kUnsure;
    double value = 0, bound = 0;
    const auto add = [&](int k) {
      value = value * x + coefficient_[k];
      bound = bound * magnitude + magnitude_[k];
    };
    switch (first_) {  // Horner's rule from the first coefficient that is not 0
      case 0: add(0); [[fallthrough]];
      case 1: add(1); [[fallthrough]];
      case 2: add(2); [[fallthrough]];
      case 3: add(3); [[fallthrough]];
      case 4: add(4); [[fallthrough]];
      case 5: add(5); break;
      default: break;
    }
    const double twice_error = 2 * (bound * margin_ + kSmallest);
    const double beyond_limit = std::fabs(value) - limit_;
    if (beyond_limit >= twice_error) return BandSide::kOutside;
    if (-beyond_limit >= twice_error) return BandSide::kInside;
    return BandSide::kUnsure;
  }

 private:
  static constexpr int kTerms = 6;  // x^5 down to the constant
  // Covers every error of values that underflow, in both evaluations.
  static constexpr double kSmallest = 0x1p-600;

  ValueBand(const std::array<double, kTerms>& coefficients, double limit, double margin);

  std::array<double, kTerms> coefficient_;  // the highest power first
  std::array<double, kTerms> magnitude_;    // their absolute values
  int first_;                               // the first that is not 0
  double limit_;
  double margin_;
  bool usable_;
};

}  // namespace calculo
