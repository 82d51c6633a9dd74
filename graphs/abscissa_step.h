// A sweep's step: x + step in extended precision, stored as a double, as
// every sweep moves its abscissa on. In WebAssembly that sum is three calls
// into software arithmetic (widen, add, narrow). Here it is done in doubles
// with its rounding error kept exactly (a two-sum), and taken wherever that
// error shows the extended sum rounds to the same double: everywhere but
// very near a tie between two doubles, where the extended sum decides.
#pragma once

namespace calculo {

class AbscissaStep {
 public:
  constexpr explicit AbscissaStep(long double step)
      : step_(step),
        high_(static_cast<double>(step)),
        low_(static_cast<double>(step - high_)),
        low_exact_(low_ == step - high_) {}

  // static_cast<double>(x + step), for every double x.
  double after(double x) const;

 private:
  long double step_;
  double high_;     // the step rounded to a double
  double low_;      // what that left out (exact in long double), rounded to a double
  bool low_exact_;  // as for a step that is a double
};

}  // namespace calculo
