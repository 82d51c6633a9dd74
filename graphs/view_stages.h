// The stages that more than one view draws alike: a curve traced in its two
// halves, and the flat-line stage.
#pragma once

#include "calculus/polynomial.h"
#include "calculus/program_state.h"
#include "calculus/value_band.h"
#include "platform/pc/graphics.h"

namespace calculo {

// f, f' or f'' of the program state at x.
using ValueFunction = double (*)(const ProgramState& state, double x);
// One step of a curve half: the segment from x to x + 0.01.
using CurveStep = void (*)(ProgramState& state);

// The curve's right half from x = 0 while esc * x < bound, then its left
// half from x = 0 while esc * x > -bound, in steps of 0.01; alerta is cleared
// before each half. No readout, no key test.
void sweep_halves(ProgramState& state, int bound, CurveStep trace_segment);

// value(x) for a segment of a curve half: the value at its start, the same
// as the one found at an end of the segment before when that end is this
// x, bit for bit.
double segment_start_value(const ProgramState& state, ValueFunction value);
// With y = -segment_start_value(value) set by the caller: y1 =
// -value(x + 0.01), alerta set for good once |value(x)| passes 500, then y
// and y1 scaled by esc.
void scale_segment_ends(ProgramState& state, ValueFunction value);
// The segment from (x, y) to (x + 0.01, y1) around the origin (320,
// origin_row), in the colour set.
void draw_segment(const ProgramState& state, int origin_row);

// Unit segments along one row, from (esc * i + 320, row) to
// (esc * (i + 1) + 320, row), for the whole numbers i from state.i on in
// steps of step (+1 or -1) while esc * i lies inside (-320, 320), each drawn
// after a key test that finds no key; state.i ends as such a loop leaves it.
// Returns how many segments were drawn.
long sweep_row(ProgramState& state, pc::Coord row, int step);
// The same for at most count segments.
long sweep_row_segments(ProgramState& state, pc::Coord row, int step, long count);

// The slope that the flat-line stage tests, f' or f'', and its band.
struct Slope {
  ValueFunction value;
  ValueBand (*band)(const ProgramState& state, double limit, double margin);
};
inline constexpr Slope kFirstDerivative{derivative_value, ValueBand::derivative};
inline constexpr Slope kSecondDerivative{second_derivative_value, ValueBand::second_derivative};

// Red lines across the screen at the height of height(x) wherever
// |num| < 0.3, num = slope(x), searched from x = -(bound / esc), a whole
// number, while esc * x < bound. The abort key stays waiting.
void draw_flat_lines(ProgramState& state, int bound, Slope slope, ValueFunction height);

}  // namespace calculo
