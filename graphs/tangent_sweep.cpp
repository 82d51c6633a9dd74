// A tangent half as row runs wherever it pays: the tangent's rows only ever
// rise or only ever fall along a half (every operation of its height rounds
// monotonically), so when its rows change at few of its units, those units
// are found with the same arithmetic (looked for where the real line
// reaches each row's edge, then by halves), and the units between them, all
// on one row, are row sweeps.
#include "graphs/tangent_sweep.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "graphs/view_frame.h"
#include "graphs/view_stages.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/key_tests.h"

namespace calculo {

namespace {

// The tangent m * (X - x) of a crossing, its heights -esc * (m*i - m*x) in
// extended precision; m * x is the same extended product at every unit, so
// it is worked out once.
class TangentLine {
 public:
  explicit TangentLine(const ProgramState& state) : m_(state.m), m_x_(m_ * state.x), esc_(scale(state)) {}
  // The j (at i) and j1 (at i + 1) of a unit segment.
  double height(double i) const { return -esc_ * (m_ * i - m_x_); }
  // Its row on the screen, j + 250 truncated.
  pc::Coord row(double i) const { return pc::to_coord(extended(height(i)) + 250); }

 private:
  long double m_, m_x_, esc_;
};

pc::Coord column(const ProgramState& state, double i) { return pc::to_coord(scale(state) * i + 320); }

// The unit from i to i + 1 between the rows worked out at its ends.
void draw_unit(const ProgramState& state, double i, pc::Coord row, pc::Coord row1) {
  pc::line(column(state, i), row, column(state, i + 1), row1);
}

// The half unit by unit; each unit's end is the next one's start, so each
// height is worked out once.
void trace_tangent_half(ProgramState& state, int step) {
  const TangentLine line(state);
  const pc::KeyTests key_tests;
  state.i = 0;
  double height_at_next = line.height(step > 0 ? 0 : 1);  // the end the next unit shares
  while ((step > 0 ? scale(state) * state.i < 320 : scale(state) * state.i > -320) && !key_tests.key_hit()) {
    const double other = line.height(step > 0 ? state.i + 1 : state.i);
    state.j = step > 0 ? height_at_next : other;
    state.j1 = step > 0 ? other : height_at_next;
    height_at_next = other;
    draw_unit(state, state.i, pc::to_coord(extended(state.j) + 250), pc::to_coord(extended(state.j1) + 250));
    state.i = state.i + step;
  }
}

// The half's points in sweep order: unit k runs between points k and k + 1,
// whole abscissas i and i + 1 in one order or the other.
struct HalfPoints {
  TangentLine line;
  int step;
  double abscissa(long t) const { return static_cast<double>(step > 0 ? t : 1 - t); }
  pc::Coord row(long t) const { return line.row(abscissa(t)); }
};

// The most row changes a half drawn as row runs may have: a change costs
// about what a unit traced costs (its own segment, and two rows worked out
// to find it), and a run a line, so row runs pay while at least half the
// units lie between changes.
constexpr long kMostRowChanges = (319 + 1) / 2;

// A unit whose two ends lie on different rows.
struct RowChange {
  long unit;
  pc::Coord row, row1;  // at points unit and unit + 1
};
using RowChanges = std::array<RowChange, kMostRowChanges>;

// Where the real line m * (X - x) reaches a row, for guessing the changes:
// only a guess, each checked.
class ChangeGuess {
 public:
  explicit ChangeGuess(const ProgramState& state, int step)
      : x_(state.x), over_slope_(1 / (static_cast<double>(state.esc) * state.m)), step_(step) {}
  // The unit where the rows first leave from_row toward to_row: where the
  // line's height reaches the next row's edge, less the half unit in the
  // last place below which 250 + height rounds up to the edge.
  double first_change(pc::Coord from_row, pc::Coord to_row) const {
    const pc::Coord edge_row = to_row > from_row ? from_row + 1 : from_row;
    const double edge = static_cast<double>(edge_row) - 250 - half_unit_below(edge_row);
    const double abscissa = x_ - edge * over_slope_;
    return std::floor(step_ > 0 ? abscissa : 1 - abscissa);
  }

 private:
  // epsilon * 2^(ilogb(row) - 1) of long double, from the row's bits.
  static double half_unit_below(pc::Coord row) {
    if (row == 0) return 0;
    const auto magnitude = static_cast<std::uint64_t>(row < 0 ? -row : row);
    constexpr int kEpsilonExponent = 1 - std::numeric_limits<long double>::digits;
    return std::ldexp(1.0, kEpsilonExponent + static_cast<int>(std::bit_width(magnitude)) - 2);
  }

  double x_, over_slope_;
  int step_;
};

// The units k in [from, to) whose two ends lie on different rows, in order,
// given the rows at points from and to. Along a half the points on one row
// come in one run, so each change ends the run of the row before it: the
// guessed unit and the next point are checked first, and a search by halves
// takes what they leave.
int find_row_changes(const HalfPoints& points, const ChangeGuess& guess, long from, pc::Coord from_row, long to,
                     pc::Coord to_row, RowChanges& changes) {
  int count = 0;
  while (from_row != to_row) {
    long on_row = from, off_row = to;  // the last point found on from_row, the first found off it
    pc::Coord off_row_row = to_row;
    const double guessed = guess.first_change(from_row, to_row);
    if (guessed >= static_cast<double>(from) && guessed < static_cast<double>(to)) {
      const long unit = static_cast<long>(guessed);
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
    changes[count++] = {on_row, from_row, off_row_row};
    from = off_row;
    from_row = off_row_row;
  }
  return count;
}

// The half's units drawn in order, a stretch at a time: the units on one
// row as one line, each change as its own segment.
class RowRuns {
 public:
  RowRuns(const ProgramState& state, int step, pc::Coord first_row, const RowChanges& changes, int count)
      : state_(state), step_(step), row_(first_row), changes_(changes), count_(count) {}

  // The row of the units from here to the next change.
  pc::Coord row() const { return row_; }
  // The unit of the next change, or units when none is left.
  long next_change(long units) const { return next_ < count_ ? changes_[next_].unit : units; }

  // Units [from, to), none of them a change, on the current row.
  void draw_on_row(long from, long to) const {
    const long left = step_ > 0 ? from : 1 - to;
    const long right = step_ > 0 ? to : 1 - from;
    pc::line(state_.esc * left + 320, row_, state_.esc * right + 320, row_);
  }
  // The next change's unit, from i to i + 1 as every unit is drawn.
  void draw_change() {
    const RowChange& change = changes_[next_++];
    const double i = static_cast<double>(step_ * change.unit);
    if (step_ > 0) {
      draw_unit(state_, i, change.row, change.row1);
    } else {
      draw_unit(state_, i, change.row1, change.row);
    }
    row_ = change.row1;
  }
  // Units [from, to), whichever they are.
  void draw(long from, long to, long units) {
    while (from < to) {
      const long change = next_change(units);
      if (change > from) {
        const long end = change < to ? change : to;
        draw_on_row(from, end);
        from = end;
      } else {
        draw_change();
        ++from;
      }
    }
  }

 private:
  const ProgramState& state_;
  int step_;
  pc::Coord row_;
  const RowChanges& changes_;
  int count_;
  int next_ = 0;
};

}  // namespace

void sweep_tangent_half(ProgramState& state, int step) {
  const long units = 319 / state.esc + 1;
  const HalfPoints points{TangentLine(state), step};
  const pc::Coord first_row = points.row(0);
  const pc::Coord last_row = points.row(units);
  if (first_row == pc::kNoCoord || last_row == pc::kNoCoord || 2 * std::abs(last_row - first_row) > units) {
    trace_tangent_half(state, step);
    return;
  }
  RowChanges changes;
  const int change_count = find_row_changes(points, ChangeGuess(state, step), 0, first_row, units, last_row, changes);
  RowRuns runs(state, step, first_row, changes, change_count);

  state.i = 0;
  long unit = 0;
  if (pc::display_sees_every_key_test()) {
    // Each run a row sweep of one test a segment, each change after its own.
    for (;;) {
      const long run = runs.next_change(units) - unit;
      if (run > 0) {
        state.i = static_cast<double>(step * unit);
        const long drawn = sweep_row_segments(state, runs.row(), step, run);
        unit += drawn;
        if (drawn < run) break;
      }
      if (unit == units || key_pressed()) break;
      runs.draw_change();
      ++unit;
    }
  } else {
    // The tests the display knows find nothing are taken at once, and the
    // units after them drawn together.
    while (unit < units) {
      long quiet = pc::take_quiet_kbhits(units - unit);
      if (quiet == 0) {
        if (key_pressed()) break;
        quiet = 1;
      }
      runs.draw(unit, unit + quiet, units);
      unit += quiet;
    }
  }
  state.i = static_cast<double>(step * unit);
  // j and j1 as the last unit drawn set them.
  if (unit > 0) {
    const double i = static_cast<double>(step * (unit - 1));
    state.j = points.line.height(i);
    state.j1 = points.line.height(i + 1);
  }
}

}  // namespace calculo
