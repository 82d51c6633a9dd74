#include "graphs/abscissa_step.h"

#include <cmath>

#include "calculus/rounding_check.h"

namespace calculo {

double AbscissaStep::after(double x) const {
  // x + high_ = sum + error exactly, so x + step_ is sum + rest, rest =
  // error + (step_ - high_), computed within 2^-50 of |error| + |low_|.
  const double sum = x + high_;
  if (std::isfinite(sum)) {
    const double error = two_sum_error(x, high_, sum);
    const double rest = error + low_;
    if (extended_sum_rounds_to(sum, rest, (std::fabs(error) + std::fabs(low_)) * 0x1p-50)) return sum;
  }
  return static_cast<double>(x + step_);
}

}  // namespace calculo
