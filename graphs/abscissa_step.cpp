#include "graphs/abscissa_step.h"

#include <cmath>

#include "calculus/rounding_check.h"

namespace calculo {

double AbscissaStep::after(double x) const {
  if constexpr (kHardwareLongDouble) return static_cast<double>(x + step_);
  // x + high_ = sum + error exactly, so x + step_ is sum + rest, rest =
  // error + (step_ - high_), computed within rounding_bound(|error| +
  // |low_|), or exactly.
  const double sum = x + high_;
  if (std::isfinite(sum)) {
    const double error = two_sum_error(x, high_, sum);
    const double rest = error + low_;
    const bool exact = low_exact_ && two_sum_error(error, low_, rest) == 0;
    double value;
    if (extended_sum_value(sum, rest, exact ? 0 : rounding_bound(std::fabs(error) + std::fabs(low_)), &value)) {
      return value;
    }
  }
  return static_cast<double>(x + step_);
}

}  // namespace calculo
