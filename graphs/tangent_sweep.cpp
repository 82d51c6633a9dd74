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

#include "calculus/double_bits.h"
#include "calculus/rounding_check.h"
#include "graphs/view_frame.h"
#include "graphs/view_stages.h"
#include "platform/pc/graphics.h"
#include "platform/pc/key_tests.h"

namespace calculo {

namespace {

// Where long double is done in software with a 113-bit significand, the
// rows are worked out in doubles wherever that is certain to give the same.
constexpr bool kSoftwareRows = !kHardwareLongDouble && std::numeric_limits<long double>::digits == 113;

// The tangent m * (X - x) of a crossing, its heights -esc * (m*i - m*x) in
// extended precision; m * x is the same extended product at every unit, so
// it is worked out once.
class TangentLine {
 public:
  explicit TangentLine(const ProgramState& state)
      : m_(state.m), m_x_(m_ * state.x), esc_(scale(state)), x_(state.x), esc_m_(state.esc * state.m) {}
  // The j (at i) and j1 (at i + 1) of a unit segment.
  double height(double i) const { return -esc_ * (m_ * i - m_x_); }
  // Its row on the screen, j + 250 truncated. Where long double is done in
  // software with a 113-bit significand, m * i and m * x are exact, and
  // the difference and the product with esc each round once, so j is the
  // real esc * m * (x - i) within 2^-53 of it, and the sum with 250 within
  // 2^-112 more; the same in doubles rounds four times, within 2^-51. With
  // the sum below 2^20 in size, both lie within 2^-29 of the real one:
  // where the doubles' sum is 2^-28 or more from every whole number, both
  // truncate alike. A tangent that is nearly flat lies nearer 250 than
  // that: there j's sign and size say it (250 for j >= 0 or |j| below half
  // the long double's unit at 250, 249 above), which the doubles' product,
  // of j's sign and within 2^-50 of its size, tells but at that half unit.
  pc::Coord row(double i) const {
    if constexpr (kSoftwareRows) {
      const double height = esc_m_ * (x_ - i);
      const double sum = height + 250;
      if (std::fabs(sum) < 0x1p20 && std::fabs(sum - std::nearbyint(sum)) >= 0x1p-28) {
        return static_cast<pc::Coord>(sum);
      }
      if (std::fabs(height) < 0x1p-30) {
        constexpr double kHalfUnitAt250 = std::numeric_limits<long double>::epsilon() * 64;
        if (height >= 0 || -height < kHalfUnitAt250 * (1 - 0x1p-45)) return 250;
        if (-height > kHalfUnitAt250 * (1 + 0x1p-45)) return 249;
      }
    }
    return pc::to_coord(extended(height(i)) + 250);
  }

 private:
  long double m_, m_x_, esc_;
  double x_, esc_m_;
};

// esc * i + 320 for a whole i of a half: exact in integers, as in extended
// precision.
pc::Coord column(const ProgramState& state, long i) { return state.esc * i + 320; }

// The unit from i to i + 1 between the rows worked out at its ends.
void draw_unit(const ProgramState& state, long i, pc::Coord row, pc::Coord row1) {
  pc::line(column(state, i), row, column(state, i + 1), row1);
}

// j and j1 as the unit before the first undrawn one set them; i as the
// loop leaves it.
void finish_half(ProgramState& state, const TangentLine& line, int step, long units_drawn) {
  state.i = static_cast<double>(step * units_drawn);
  if (units_drawn > 0) {
    const double i = static_cast<double>(step * (units_drawn - 1));
    state.j = line.height(i);
    state.j1 = line.height(i + 1);
  }
}

// The half unit by unit; each unit's end is the next one's start, so each
// row is worked out once. Nothing reads j and j1 before the half ends.
void trace_tangent_half(ProgramState& state, const TangentLine& line, int step, long units) {
  long unit = 0;
  pc::Coord row_at_next = line.row(step > 0 ? 0 : 1);  // the end the next unit shares
  while (unit < units) {
    const long steps = steps_without_key(units - unit);
    if (steps == 0) break;
    for (const long end = unit + steps; unit < end; ++unit) {
      const long i = step * unit;
      const pc::Coord other = line.row(static_cast<double>(step > 0 ? i + 1 : i));
      draw_unit(state, i, step > 0 ? row_at_next : other, step > 0 ? other : row_at_next);
      row_at_next = other;
    }
  }
  finish_half(state, line, step, unit);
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
  // epsilon * 2^(ilogb(row) - 1) of long double, a power of two made from
  // the row's bits.
  static double half_unit_below(pc::Coord row) {
    if (row == 0) return 0;
    const auto magnitude = static_cast<std::uint64_t>(row < 0 ? -row : row);
    constexpr int kEpsilonExponent = 1 - std::numeric_limits<long double>::digits;
    const int exponent = kEpsilonExponent + static_cast<int>(std::bit_width(magnitude)) - 2;
    return double_of(static_cast<std::uint64_t>(exponent + 1023) << 52);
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
    pc::line(column(state_, left), row_, column(state_, right), row_);
  }
  // The next change's unit, from i to i + 1 as every unit is drawn.
  void draw_change() {
    const RowChange& change = changes_[next_++];
    const long i = step_ * change.unit;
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
  if (first_row == pc::kNoCoord || last_row == pc::kNoCoord || std::abs(last_row - first_row) > units / 2) {
    trace_tangent_half(state, points.line, step, units);
    return;
  }
  RowChanges changes;
  const int change_count = find_row_changes(points, ChangeGuess(state, step), 0, first_row, units, last_row, changes);
  RowRuns runs(state, step, first_row, changes, change_count);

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
      const long steps = steps_without_key(units - unit);
      if (steps == 0) break;
      runs.draw(unit, unit + steps, units);
      unit += steps;
    }
  }
  finish_half(state, points.line, step, unit);
}

}  // namespace calculo
