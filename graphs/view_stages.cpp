// The curve halves and the flat-line stage, around the origin (320, 250) or
// a panel's own origin row.
#include "graphs/view_stages.h"

#include <algorithm>
#include <cstdint>

#include "calculus/double_bits.h"
#include "graphs/abscissa_step.h"
#include "graphs/segment_arithmetic.h"
#include "graphs/sweep_end.h"
#include "graphs/view_frame.h"
#include "platform/pc/graphics.h"
#include "platform/pc/key_tests.h"
#include "platform/pc/row_units.h"

namespace calculo {

namespace {

// A curve's steps of 0.01, the double 0.01 widened.
constexpr AbscissaStep kCurveStep(0.01);
constexpr AbscissaStep kCurveStepBack(-0.01);

// A right half's segment ends where the next one starts, and a left half's
// starts where the one before it ended whenever the steps back and on meet
// again exactly: the values at the last segment's two ends are kept, by the
// bits of their abscissas, so that each is worked out once. A sweep's
// polynomial stays the same from its first segment to its last.
struct SegmentEnds {
  ValueFunction value = nullptr;  // null: nothing kept
  std::uint64_t start_x = 0, end_x = 0;
  double start_value = 0, end_value = 0;
  std::uint64_t next_start_x = 0;  // the segment being traced
  double next_start_value = 0;
};

SegmentEnds segment_ends;

double kept_or_found(const ProgramState& state, ValueFunction value, double x) {
  const std::uint64_t bits = bits_of(x);
  if (segment_ends.value == value) {
    if (bits == segment_ends.end_x) return segment_ends.end_value;
    if (bits == segment_ends.start_x) return segment_ends.start_value;
  }
  return value(state, x);
}

}  // namespace

void sweep_halves(ProgramState& state, int bound, CurveStep trace_segment) {
  segment_ends = {};
  const SweepEnd right_end(state, bound, SweepEnd::kRight);
  const SweepEnd left_end(state, bound, SweepEnd::kLeft);
  state.alerta = 0;
  state.x = 0;
  while (right_end.short_of(state.x)) {
    trace_segment(state);
    state.x = kCurveStep.after(state.x);  // extended(state.x) + 0.01
  }
  state.alerta = 0;
  state.x = 0;
  while (left_end.short_of(state.x)) {
    trace_segment(state);
    state.x = kCurveStepBack.after(state.x);  // extended(state.x) - 0.01
  }
}

double segment_start_value(const ProgramState& state, ValueFunction value) {
  segment_ends.next_start_x = bits_of(state.x);
  segment_ends.next_start_value = kept_or_found(state, value, state.x);
  return segment_ends.next_start_value;
}

void scale_segment_ends(ProgramState& state, ValueFunction value) {
  if (state.y > 500 || state.y < -500) state.alerta = 1;
  const double end_x = kCurveStep.after(state.x);  // extended(state.x) + 0.01
  const double end_value = kept_or_found(state, value, end_x);
  segment_ends = {value, segment_ends.next_start_x, bits_of(end_x), segment_ends.next_start_value, end_value};
  state.y1 = -end_value;
  state.y = times_scale(state, state.y);
  state.y1 = times_scale(state, state.y1);
}

void draw_segment(const ProgramState& state, int origin_row) {
  const SegmentCoords ends = segment_coords(state, origin_row);
  pc::line(ends.x, ends.y, ends.x1, ends.y1);
}

namespace {

// Segments from..to - 1 of a row sweep that starts at whole abscissa first:
// on one row and in one colour, consecutive unit segments light the pixels
// of the one line that spans them.
void draw_row_segments(const ProgramState& state, pc::Coord row, long first, int step, long from, long to) {
  const long left = step > 0 ? first + from : first - (to - 1);
  const long right = (step > 0 ? first + (to - 1) : first - from) + 1;
  pc::line(state.esc * left + 320, row, state.esc * right + 320, row);
}

// For a display that sees every key test: each segment drawn after its own
// test and before the next, so that the display finds at each test all the
// pixels the loop would have drawn by then.
long sweep_row_testing_each(const ProgramState& state, pc::Coord row, long first, int step, long count) {
  const pc::KeyTests key_tests;
  const long esc = state.esc;
  const long leftmost = step > 0 ? first : first - (count - 1);
  const long rightmost = step > 0 ? first + (count - 1) : first;
  platform::RowUnits units(row, esc * leftmost + 320, esc * (rightmost + 1) + 320);
  long drawn = 0;
  for (long i = first; drawn < count && !key_tests.key_hit(); ++drawn, i += step) {
    units.draw(esc * i + 320, esc * (i + 1) + 320);
  }
  return drawn;
}

}  // namespace

long sweep_row_segments(ProgramState& state, pc::Coord row, int step, long count) {
  // The abscissas are whole and small: esc * i is exact in integers, as in
  // extended precision.
  const long first = static_cast<long>(state.i);
  long drawn = 0;
  if (pc::display_sees_every_key_test()) {
    drawn = sweep_row_testing_each(state, row, first, step, count);
  } else {
    while (drawn < count) {
      // Key tests that the display knows find nothing are taken at once,
      // with their segments drawn as one line.
      const long run = steps_without_key(count - drawn);
      if (run == 0) break;
      draw_row_segments(state, row, first, step, drawn, drawn + run);
      drawn += run;
    }
  }
  state.i = static_cast<double>(first + step * drawn);
  return drawn;
}

long sweep_row(ProgramState& state, pc::Coord row, int step) {
  const long first = static_cast<long>(state.i);
  const long last_inside = 319 / state.esc;  // the largest i with esc * i < 320
  return sweep_row_segments(state, row, step,
                            std::max(0L, step > 0 ? last_inside - first + 1 : first + last_inside + 1));
}

// Each step's test is told by the band where it is certain, by num itself
// elsewhere; nothing in the stage reads num, so it is set at the end for the
// last x tested, as the test at every step would leave it.
void draw_flat_lines(ProgramState& state, int bound, Slope slope, ValueFunction height) {
  constexpr double kFlatLimit = 0.3;
  pc::setcolor(kRed);
  const AbscissaStep step(annotation_step(state));
  const SweepEnd end(state, bound, SweepEnd::kRight);
  const ValueBand band = slope.band(state, kFlatLimit, ValueBand::kMargin);
  state.x = -(bound / state.esc);
  bool tested = false;
  double last_tested = 0;
  while (end.short_of(state.x) && !key_pressed()) {
    show_abscissa(state);
    const BandSide side = band.at(state.x);
    tested = true;
    last_tested = state.x;
    bool flat = side == BandSide::kInside;
    if (side == BandSide::kUnsure) {
      state.num = slope.value(state, state.x);
      flat = -kFlatLimit < state.num && state.num < kFlatLimit;
    }
    if (flat) {
      state.y = -height(state, state.x);
      state.y = scale(state) * state.y;
      const pc::Coord row = pc::to_coord(extended(state.y) + 250);
      state.i = -(320 / state.esc);
      sweep_row(state, row, +1);
    }
    state.x = step.after(state.x);
  }
  if (tested) state.num = slope.value(state, last_tested);
}

}  // namespace calculo
