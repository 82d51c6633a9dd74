#include "graphs/crossing_sweep.h"

#include "calculus/polynomial.h"
#include "calculus/value_band.h"
#include "graphs/abscissa_step.h"
#include "graphs/sweep_end.h"
#include "graphs/tangent_sweep.h"
#include "graphs/view_frame.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"

namespace calculo {

namespace {

constexpr double kCrossingLimit = 0.02;

// The label and the tangent where |f(x)| < 0.02. The band leaves out the
// steps where it certainly is not: nothing before the end of the sweeps
// reads y there.
void mark_crossing(ProgramState& state, const ValueBand& band) {
  if (band.at(state.x) == BandSide::kOutside) return;
  state.y = -function_value(state, state.x);
  if (!(-kCrossingLimit < state.y && state.y < kCrossingLimit)) return;
  state.m = derivative_value(state, state.x);
  pc::itoa(static_cast<int>(state.x), state.escala, 10);
  pc::setcolor(kGreen);
  pc::outtextxy(pc::to_coord(scale(state) * state.x + 323), 253, state.escala);
  pc::setcolor(kBlue);
  sweep_tangent_half(state, +1);
  sweep_tangent_half(state, -1);
}

}  // namespace

void draw_crossing_tangents(ProgramState& state) {
  const long double step_size = annotation_step(state);
  const AbscissaStep step(step_size), step_back(-step_size);
  const SweepEnd right_end(state, 150, SweepEnd::kRight);
  const SweepEnd left_end(state, 150, SweepEnd::kLeft);
  const ValueBand band = ValueBand::function(state, kCrossingLimit);
  bool tested = false;
  double last_tested = 0;
  state.x = 0;
  while (right_end.short_of(state.x) && !key_pressed()) {
    show_abscissa(state);
    tested = true;
    last_tested = state.x;
    mark_crossing(state, band);
    state.x = step.after(state.x);
  }
  state.x = 0;
  while (left_end.short_of(state.x) && !key_pressed()) {
    show_abscissa(state);
    tested = true;
    last_tested = state.x;
    mark_crossing(state, band);
    state.x = step_back.after(state.x);  // state.x - step
  }
  // y as the test at every step would leave it.
  if (tested) state.y = -function_value(state, last_tested);
}

}  // namespace calculo
