// f''(x), formed from the derivative's coefficients as the views need it.
#include <cmath>

#include "graphs/view_drawings.h"

namespace calculo {

double second_derivative_value(const ProgramState& state, double x) {
  long double s = (4.0L * state.ad) * std::pow(x, 3.0);
  s = s + (3.0L * state.bd) * std::pow(x, 2.0);
  s = s + (2.0L * state.cd) * x;
  s = s + static_cast<long double>(state.dd);
  return static_cast<double>(s);
}

}  // namespace calculo
