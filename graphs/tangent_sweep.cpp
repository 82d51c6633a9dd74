// A tangent half as row runs wherever it can be: the tangent's rows only
// ever rise or only ever fall along a half (every operation of its height
// rounds monotonically), so when it spans a few rows the units where the
// row changes are found by bisection with the same arithmetic, and the
// units between them, all on one row, are row sweeps.
#include "graphs/tangent_sweep.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "graphs/view_frame.h"
#include "graphs/view_stages.h"
#include "platform/pc/graphics.h"
#include "platform/pc/key_tests.h"

namespace calculo {

double tangent_height(const ProgramState& state, double i) {
  const long double m = state.m;
  return -scale(state) * (m * i - m * state.x);
}

pc::Coord tangent_row(const ProgramState& state, double i) {
  return pc::to_coord(extended(tangent_height(state, i)) + 250);
}

namespace {

void set_tangent_heights(ProgramState& state) {
  state.j = tangent_height(state, state.i);
  state.j1 = tangent_height(state, state.i + 1);
}

void draw_tangent_segment(ProgramState& state) {
  set_tangent_heights(state);
  pc::line(pc::to_coord(scale(state) * state.i + 320), pc::to_coord(extended(state.j) + 250),
           pc::to_coord(scale(state) * (state.i + 1) + 320), pc::to_coord(extended(state.j1) + 250));
}

// The half unit by unit.
void trace_tangent_half(ProgramState& state, int step) {
  const pc::KeyTests key_tests;
  state.i = 0;
  while ((step > 0 ? scale(state) * state.i < 320 : scale(state) * state.i > -320) && !key_tests.key_hit()) {
    draw_tangent_segment(state);
    state.i = state.i + step;
  }
}

// Row changes worth a bisection each: with fewer units per change than
// this, the units are drawn one by one.
constexpr long kUnitsPerRowChange = 16;
constexpr int kMostRowChanges = 320 / kUnitsPerRowChange + 1;

// The half's points in sweep order: unit k runs between points k and k + 1,
// whole abscissas i and i + 1 in one order or the other.
struct HalfPoints {
  const ProgramState& state;
  int step;
  double abscissa(long t) const { return static_cast<double>(step > 0 ? t : 1 - t); }
  pc::Coord row(long t) const { return tangent_row(state, abscissa(t)); }
};

// The unit where the rows first leave from_row, from the real line: where
// its height reaches the next row's edge. Only a guess, to be checked.
double guessed_first_change(const HalfPoints& points, pc::Coord from_row, pc::Coord to_row) {
  const ProgramState& state = points.state;
  const double edge = static_cast<double>(to_row > from_row ? from_row + 1 : from_row) - 250;
  const double abscissa = state.x - edge / (static_cast<double>(state.esc) * state.m);
  return std::floor(points.step > 0 ? abscissa : 1 - abscissa);
}

// The units k in [from, to) whose two ends lie on different rows, in order,
// given the rows at points from and to. Along a half the points on one row
// come in one run, so each change ends the run of the row before it: the
// guessed unit and the next point are checked first, and a search by halves
// takes what they leave.
void find_row_changes(const HalfPoints& points, long from, pc::Coord from_row, long to, pc::Coord to_row,
                      std::array<long, kMostRowChanges>& changes, int& count) {
  while (from_row != to_row) {
    long on_row = from, off_row = to;  // the last point found on from_row, the first found off it
    pc::Coord off_row_row = to_row;
    const double guess = guessed_first_change(points, from_row, to_row);
    if (guess >= static_cast<double>(from) && guess < static_cast<double>(to)) {
      const long unit = static_cast<long>(guess);
      const pc::Coord start_row = unit == from ? from_row : points.row(unit);
      if (start_row == from_row) {
        on_row = unit;
        const pc::Coord end_row = unit + 1 == to ? to_row : points.row(unit + 1);
        if (end_row == from_row) {
          on_row = unit + 1;
        } else {
          off_row = unit + 1;
          off_row_row = end_row;
        }
      } else {
        off_row = unit;
        off_row_row = start_row;
      }
    }
    while (off_row - on_row > 1) {
      const long middle = on_row + (off_row - on_row) / 2;
      const pc::Coord middle_row = points.row(middle);
      if (middle_row == from_row) {
        on_row = middle;
      } else {
        off_row = middle;
        off_row_row = middle_row;
      }
    }
    changes[count++] = on_row;
    from = off_row;
    from_row = off_row_row;
  }
}

}  // namespace

void sweep_tangent_half(ProgramState& state, int step) {
  const long units = 319 / state.esc + 1;
  const HalfPoints points{state, step};
  const pc::Coord first_row = points.row(0);
  const pc::Coord last_row = points.row(units);
  if (first_row == pc::kNoCoord || last_row == pc::kNoCoord ||
      std::abs(last_row - first_row) > units / kUnitsPerRowChange) {
    trace_tangent_half(state, step);
    return;
  }
  std::array<long, kMostRowChanges> changes;
  int change_count = 0;
  find_row_changes(points, 0, first_row, units, last_row, changes, change_count);

  // Runs of units on one row, each run ended by a unit that changes row.
  state.i = 0;
  long unit = 0;
  for (int c = 0;; ++c) {
    const long run_end = c < change_count ? changes[c] : units;
    const long run = run_end - unit;
    if (run > 0) {
      const long drawn = sweep_row_segments(state, points.row(unit), step, run);
      unit += drawn;
      if (drawn < run) break;
    }
    if (c == change_count || key_pressed()) break;
    draw_tangent_segment(state);
    state.i = state.i + step;
    ++unit;
  }
  // j and j1 as the last unit drawn set them.
  if (unit > 0) {
    const double end = state.i;
    state.i = end - step;
    set_tangent_heights(state);
    state.i = end;
  }
}

}  // namespace calculo
