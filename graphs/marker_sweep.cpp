#include "graphs/marker_sweep.h"

#include "calculus/polynomial.h"
#include "calculus/value_band.h"
#include "graphs/abscissa_step.h"
#include "graphs/sweep_end.h"
#include "graphs/view_frame.h"
#include "platform/pc/graphics.h"

namespace calculo {

namespace {

constexpr double kExtremumLimit = 0.08, kInflectionLimit = 0.2;

// Whether a marker sweep marks x; each test keeps its value in its own field.
using MarkerTest = bool (*)(ProgramState& state);

bool near_extremum(ProgramState& state) {
  state.y = -derivative_value(state, state.x);
  return -kExtremumLimit < state.y && state.y < kExtremumLimit;
}

bool near_inflection(ProgramState& state) {
  state.num = second_derivative_value(state, state.x);
  return -kInflectionLimit < state.num && state.num < kInflectionLimit;
}

// Each step's answer is the band's where it is certain, the test's own
// elsewhere. Nothing in the sweep reads the test's field, so it is set only
// where the test runs, and once more at the end for the last x tested: as
// the test at every step would leave it.
void draw_markers(ProgramState& state, int color, MarkerTest marks, const ValueBand& band) {
  pc::setcolor(color);
  const AbscissaStep step(annotation_step(state));
  const long double pixel = 1 / scale(state);
  const SweepEnd end(state, 160, SweepEnd::kRight);
  state.x = -(160 / state.esc);
  bool tested = false;
  double last_tested = 0;
  while (end.short_of(state.x) && !key_pressed()) {
    show_abscissa(state);
    const BandSide side = band.at(state.x);
    tested = true;
    last_tested = state.x;
    if (side == BandSide::kUnsure ? marks(state) : side == BandSide::kInside) {
      const pc::Coord column = pc::to_coord(320 + scale(state) * state.x);
      pc::line(column, 0, column, 480);
      state.x = state.x + pixel;
    }
    state.x = step.after(state.x);
  }
  if (tested) {
    const double next = state.x;
    state.x = last_tested;
    marks(state);
    state.x = next;
  }
}

}  // namespace

void draw_extremum_markers(ProgramState& state, int color) {
  draw_markers(state, color, near_extremum, ValueBand::derivative(state, kExtremumLimit));
}

void draw_inflection_markers(ProgramState& state, int color) {
  draw_markers(state, color, near_inflection, ValueBand::second_derivative(state, kInflectionLimit));
}

}  // namespace calculo
