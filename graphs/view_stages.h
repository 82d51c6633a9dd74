// The stages that more than one view draws alike: a curve traced in its two
// halves, and the flat-line stage.
#pragma once

#include "app/program_state.h"

namespace calculo {

// f, f' or f'' of the program state at x.
using ValueFunction = double (*)(const ProgramState& state, double x);
// One step of a curve half: the segment from x to x + 0.01.
using CurveStep = void (*)(ProgramState& state);

// The curve's right half from x = 0 while esc * x < bound, then its left
// half from x = 0 while esc * x > -bound, in steps of 0.01; alerta is cleared
// before each half. No readout, no key test.
void sweep_halves(ProgramState& state, int bound, CurveStep trace_segment);

// With y = -value(x) set by the caller: y1 = -value(x + 0.01), alerta set for
// good once |value(x)| passes 500, then y and y1 scaled by esc.
void scale_segment_ends(ProgramState& state, ValueFunction value);
// The segment from (x, y) to (x + 0.01, y1) around the origin (320,
// origin_row), in the colour set.
void draw_segment(const ProgramState& state, int origin_row);

// Red lines across the screen at the height of height(x) wherever
// |slope(x)| < 0.3, searched from x = -(bound / esc), a whole number, while
// esc * x < bound. The abort key stays waiting.
void draw_flat_lines(ProgramState& state, int bound, ValueFunction slope, ValueFunction height);

}  // namespace calculo
