// Where a sweep ends. A sweep to the right runs while scale(state) * x <
// bound, one to the left while scale(state) * x > -bound, the product taken
// in extended precision at every step. For a scale of 1 and up that product
// grows with x and its rounding keeps the order, so each test holds for
// exactly the doubles on one side of a limit: found once, with the same
// arithmetic, a step then compares two doubles. (In WebAssembly the product
// is done in software, a call at every step.)
#pragma once

#include "calculus/program_state.h"

namespace calculo {

class SweepEnd {
 public:
  enum Direction { kRight, kLeft };

  SweepEnd(const ProgramState& state, int bound, Direction direction);

  // Whether the sweep goes on at x: the test above, for every double x.
  bool short_of(double x) const {
    if (!found_) return literal_test(x);
    return direction_ == kRight ? x <= limit_ : x >= limit_;
  }

 private:
  bool literal_test(double x) const;

  long double scale_;
  int bound_;
  Direction direction_;
  bool found_ = false;  // a scale below 1 keeps the literal test
  double limit_ = 0;    // the last x the sweep goes on at, in its direction
};

}  // namespace calculo
