// The band's answers against the tests themselves (f against 0.02, f'
// against 0.08 and 0.3, f'' against 0.2 and 0.3, in extended precision): polynomials
// ordinary, huge, tiny, zero and not finite; the sweeps' own abscissas at
// several scales; the doubles on either side of every place where the exact
// answer changes, also where the value lingers near a limit with terms a
// million times larger; the limits themselves, exactly; and abscissas out
// of range. The band never contradicts the test, answers almost everywhere
// in the sweeps, and goes wrong here with a margin cut far enough.
#include "calculus/value_band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calculus/polynomial.h"
#include "calculus/program_state.h"
#include "graphs/abscissa_step.h"
#include "tests/unit/typed_polynomial.h"

namespace {

using calculo::BandSide;
using calculo::ProgramState;
using calculo::ValueBand;

struct Derivative {
  const char* name;
  float ad, bd, cd, dd, ed;
};

ProgramState state_of(const Derivative& d) { return derivative_coefficients(d.ad, d.bd, d.cd, d.dd, d.ed); }

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kFloatTiny = std::numeric_limits<float>::denorm_min();

// f' with its coefficients of x^4 down to the constant; f'' follows.
const Derivative kDerivatives[] = {
    {"x^3 - 3x", 0, 0, 3, 0, -3},
    {"0.5 -1 -2 3 1 -0.7", 2.5f, -4, -6, 6, 1},
    {"zero", 0, 0, 0, 0, 0},
    {"constant 0.08f", 0, 0, 0, 0, 0.08f},
    {"constant -0.08f", 0, 0, 0, 0, -0.08f},
    {"f' = x", 0, 0, 0, 1, 0},
    {"f' = -x, f'' = -1", 0, 0, 0, -1, 0},
    {"f'' = x", 0, 0, 0.5f, 0, 0},
    {"shallow 1e-5", 0, 0, 0, 0, 1e-5f},
    {"tiny", kFloatTiny, kFloatTiny, kFloatTiny, kFloatTiny, kFloatTiny},
    {"searched", -5.25e-35f, -1.264e-28f, -2.073e-13f, 6.26e-20f, -7.13e-23f},
    {"huge", kFloatMax, -kFloatMax, kFloatMax, -kFloatMax, kFloatMax},
    {"huge constant", 0, 0, 0, 0, -kFloatMax},
    {"mixed sizes", 1e-30f, 3e20f, -1e-10f, 7e10f, -0.5f},
    // (x - 1000)^2 + 0.0625 and 3 (x - 1000)^2: near x = 1000 each stays
    // within a few units of its limit while its terms are near 3e6.
    {"lingering f'", 0, 0, 1, -2000, 1000000.0625f},
    {"lingering f''", 0, 1, -3000, 3000000, 0},
    {"quartic 1e6", 1e6f, -4e6f, 6e6f, -4e6f, 1e6f},  // 1e6 (x - 1)^4
    {"infinite", 0, 0, INFINITY, 0, 0},
    {"not a number", std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 1},
};

struct Function {
  const char* name;
  float a, b, c, d, e, f;
};

// f with its coefficients of x^5 down to the constant.
const Function kFunctions[] = {
    {"x^3 - 3x", 0, 0, 1, 0, -3, 0},
    {"0.5 -1 -2 3 1 -0.7", 0.5f, -1, -2, 3, 1, -0.7f},
    {"zero", 0, 0, 0, 0, 0, 0},
    {"constant 0.02f", 0, 0, 0, 0, 0, 0.02f},
    {"constant -0.02f", 0, 0, 0, 0, 0, -0.02f},
    {"f = x", 0, 0, 0, 0, 1, 0},
    {"shallow 1e-5 x", 0, 0, 0, 0, 1e-5f, 0},
    {"tiny", kFloatTiny, kFloatTiny, kFloatTiny, kFloatTiny, kFloatTiny, kFloatTiny},
    {"searched", -1.05e-35f, -3.16e-29f, -6.91e-14f, 3.13e-20f, -7.13e-23f, 0},
    {"huge", kFloatMax, -kFloatMax, kFloatMax, -kFloatMax, kFloatMax, -kFloatMax},
    {"mixed sizes", 1e-30f, 3e20f, -1e-10f, 7e10f, -0.5f, 1e30f},
    // (x - 1000)^2 and 1e5 (x - 1)^5, lingering near their limits.
    {"lingering", 0, 0, 0, 1, -2000, 1000000},
    {"quintic 1e5", 1e5f, -5e5f, 1e6f, -1e6f, 5e5f, -1e5f},
    {"infinite", 0, INFINITY, 0, 0, 0, 0},
    {"not a number", 0, 0, 0, 0, std::numeric_limits<float>::quiet_NaN(), 1},
};

struct Row {
  std::string name;
  ProgramState state;
  bool finite;
};

std::vector<Row> derivative_rows() {
  std::vector<Row> rows;
  for (const Derivative& d : kDerivatives) {
    rows.push_back({d.name, state_of(d), std::isfinite(d.ad) && std::isfinite(d.cd)});
  }
  return rows;
}

std::vector<Row> function_rows() {
  std::vector<Row> rows;
  for (const Function& f : kFunctions) {
    rows.push_back({f.name, typed_polynomial(f.a, f.b, f.c, f.d, f.e, f.f), std::isfinite(f.b) && std::isfinite(f.e)});
  }
  return rows;
}

// One of the sweeps' tests, its band and the rows it is asked of.
struct Marker {
  const char* name;
  double limit;
  double (*value)(const ProgramState& state, double x);
  ValueBand (*band)(const ProgramState& state, double limit, double margin);
  std::vector<Row> (*rows)();
};

const Marker kMarkers[] = {
    {"f", 0.02, calculo::function_value, ValueBand::function, function_rows},
    {"f'", 0.08, calculo::derivative_value, ValueBand::derivative, derivative_rows},
    {"f''", 0.2, calculo::second_derivative_value, ValueBand::second_derivative, derivative_rows},
    {"flat f'", 0.3, calculo::derivative_value, ValueBand::derivative, derivative_rows},
    {"flat f''", 0.3, calculo::second_derivative_value, ValueBand::second_derivative, derivative_rows},
};

bool literal_test(const Marker& marker, const ProgramState& state, double x) {
  const double value = marker.value(state, x);
  return -marker.limit < value && value < marker.limit;
}

// The abscissas both sweeps step through at a scale (the annotations'
// steps of 0.03 / scale from -(160 / scale), a whole number, to 160 /
// scale), those of the curves (0.01 from 0 both ways), and a few more.
std::vector<double> sweep_abscissas(int scale) {
  std::vector<double> abscissas;
  const calculo::AbscissaStep step(0.03L / scale);
  for (double x = -(160 / scale); static_cast<long double>(scale) * x < 160; x = step.after(x)) {
    abscissas.push_back(x);
  }
  for (const long double by : {0.01L, -0.01L}) {
    for (double x = 0; std::fabs(x) * scale < 160; x = static_cast<double>(x + by)) abscissas.push_back(x);
  }
  return abscissas;
}

// The doubles either side of places where the test's answer changes between
// from and to: on a grid, then by halves down to neighbouring doubles.
std::vector<double> near_changes(const Marker& marker, const ProgramState& state, double from, double to) {
  std::vector<double> abscissas;
  constexpr int kGrid = 4000;
  double left = from;
  bool left_answer = literal_test(marker, state, left);
  for (int k = 1; k <= kGrid; ++k) {
    const double right = from + (to - from) * k / kGrid;
    const bool right_answer = literal_test(marker, state, right);
    if (right_answer != left_answer) {
      double low = left, high = right;
      while (std::nextafter(low, high) != high) {
        const double middle = low + (high - low) / 2;
        (literal_test(marker, state, middle) == left_answer ? low : high) = middle;
      }
      double x = low;
      for (int ulps = 0; ulps < 64; ++ulps) x = std::nextafter(x, -INFINITY);
      for (int ulps = 0; ulps < 129; ++ulps, x = std::nextafter(x, INFINITY)) abscissas.push_back(x);
    }
    left = right;
    left_answer = right_answer;
  }
  return abscissas;
}

// Abscissas where the values are the limits themselves or their
// neighbours, and ones at the ends of the band's range and beyond it.
std::vector<double> special_abscissas() {
  std::vector<double> abscissas = {0.0,
                                   -0.0,
                                   std::numeric_limits<double>::denorm_min(),
                                   -1e-300,
                                   1e-160,
                                   0x1p64,
                                   -0x1p64,
                                   std::nextafter(0x1p64, INFINITY),
                                   1e30,
                                   INFINITY,
                                   -INFINITY,
                                   std::numeric_limits<double>::quiet_NaN()};
  for (const double limit : {0.02, 0.08, 0.2, 0.3, 0.04, 0.1, 0.4}) {
    for (const double sign : {1.0, -1.0}) {
      double x = sign * limit;
      for (int ulps = 0; ulps < 8; ++ulps) x = std::nextafter(x, -INFINITY);
      for (int ulps = 0; ulps < 17; ++ulps, x = std::nextafter(x, INFINITY)) abscissas.push_back(x);
    }
  }
  return abscissas;
}

struct Checked {
  long asked = 0, unsure = 0, wrong = 0;
  std::string first_wrong;
};

void check(const Marker& marker, const Row& row, const std::vector<double>& abscissas, double margin,
           Checked& checked) {
  const ProgramState& state = row.state;
  const ValueBand band = marker.band(state, marker.limit, margin);
  for (const double x : abscissas) {
    const BandSide side = band.at(x);
    ++checked.asked;
    if (side == BandSide::kUnsure) {
      ++checked.unsure;
      continue;
    }
    if ((side == BandSide::kInside) == literal_test(marker, state, x)) continue;
    if (checked.wrong++ == 0) {
      checked.first_wrong = std::string(marker.name) + " of " + row.name + " at " + std::to_string(x);
    }
  }
}

// Every case of the table at the given margin, the sweeps' abscissas
// too or not.
Checked check_all(double margin, bool with_sweeps) {
  Checked checked;
  const std::vector<double> special = special_abscissas();
  for (const Marker& marker : kMarkers) {
    for (const Row& row : marker.rows()) {
      check(marker, row, special, margin, checked);
      for (const int scale : {1, 2, 3, 50, 32767}) {
        if (with_sweeps) check(marker, row, sweep_abscissas(scale), margin, checked);
      }
      for (const double from : {-160.0, -3.0, 999.0}) {
        check(marker, row, near_changes(marker, row.state, from, from == -160 ? 160 : from + 2), margin, checked);
      }
    }
  }
  return checked;
}

TEST(ValueBand, NeverContradictsTheExactTests) {
  const Checked checked = check_all(ValueBand::kMargin, true);
  EXPECT_EQ(checked.wrong, 0) << "first at " << checked.first_wrong;
  EXPECT_GT(checked.asked, 500000);
}

// Too short a margin shows in the table: near the places where the answer
// changes, the values in doubles fall on the other side of a limit from the
// exact ones. (Here that starts at about a thousandth of the margin; the
// proof asks for a tenth.)
TEST(ValueBand, ACutMarginGoesWrong) {
  for (const double margin : {0.0, 0x1p-60, 0x1p-58}) {
    EXPECT_GT(check_all(margin, false).wrong, 0) << "margin " << margin;
  }
}

// Along the sweeps, ordinary polynomials are told by the band at all but a
// few abscissas; ones that are not finite never, nor abscissas beyond 2^64.
TEST(ValueBand, AnswersAlmostEverywhereInTheSweeps) {
  for (const Marker& marker : kMarkers) {
    for (const Row& row : marker.rows()) {
      for (const int scale : {1, 50, 32767}) {
        Checked checked;
        check(marker, row, sweep_abscissas(scale), ValueBand::kMargin, checked);
        SCOPED_TRACE(std::string(marker.name) + " of " + row.name + " at scale " + std::to_string(scale));
        if (row.finite) {
          EXPECT_LE(checked.unsure * 1000, checked.asked);
        } else {
          EXPECT_EQ(checked.unsure, checked.asked);
        }
      }
      const ValueBand band = marker.band(row.state, marker.limit, ValueBand::kMargin);
      for (const double x :
           {std::nextafter(0x1p64, INFINITY), -1e30, double{INFINITY}, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(band.at(x), BandSide::kUnsure) << marker.name << " of " << row.name << " at " << x;
      }
    }
  }
}

}  // namespace
