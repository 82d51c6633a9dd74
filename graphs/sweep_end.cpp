#include "graphs/sweep_end.h"

#include <cmath>

#include "graphs/view_frame.h"

namespace calculo {

SweepEnd::SweepEnd(const ProgramState& state, int bound, Direction direction)
    : scale_(scale(state)), bound_(bound), direction_(direction) {
  if (state.esc < 1) return;
  // Near bound / esc, then ulp by ulp to the last double the test holds at:
  // the rounding of the product moves the limit by an ulp or two at most.
  const double outward = direction == kRight ? INFINITY : -INFINITY;
  double x = (direction == kRight ? bound : -bound) / static_cast<double>(state.esc);
  while (!literal_test(x)) x = std::nextafter(x, -outward);
  while (literal_test(std::nextafter(x, outward))) x = std::nextafter(x, outward);
  limit_ = x;
  found_ = true;
}

bool SweepEnd::literal_test(double x) const {
  return direction_ == kRight ? scale_ * x < bound_ : scale_ * x > -bound_;
}

}  // namespace calculo
