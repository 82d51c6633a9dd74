// A curve segment's heights times the scale and its ends' pixel
// coordinates against the extended-precision expressions they stand for,
// bit for bit: the curves' own abscissas at many scales, abscissas and
// heights whose coordinates are whole numbers or lie an ulp or a margin's
// width either side of one, huge, tiny and subnormal values, infinities and
// NaN, with scales from -32768 to 32767.
#include "graphs/segment_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "calculus/double_bits.h"
#include "calculus/program_state.h"
#include "graphs/view_frame.h"

namespace {

using calculo::bits_of;
using calculo::extended;
using calculo::ProgramState;
using calculo::scale;

const int kScales[] = {1, 2, 3, 7, 50, 100, 200, 319, 320, 1000, 32767, 0, -1, -50, -32768};
const int kOriginRows[] = {120, 250, 360};

// Each value and the doubles a few ulps and a few margins' widths either
// side of it.
void add_around(std::vector<double>& values, double value) {
  double below = value, above = value;
  for (int ulps = 0; ulps < 3; ++ulps) {
    values.push_back(below = std::nextafter(below, -INFINITY));
    values.push_back(above = std::nextafter(above, INFINITY));
  }
  values.push_back(value);
  for (const double width : {0x1p-29, 0x1p-28, 0x1p-27, 0x1p-20}) {
    values.push_back(value - width);
    values.push_back(value + width);
  }
}

// Heights: whole numbers and halves from -1024 to 1024 and around them,
// the ends of the estimate's range, and values of every size.
std::vector<double> heights() {
  std::vector<double> values;
  for (int whole = -1024; whole <= 1024; whole += 1) add_around(values, whole);
  for (int whole = -1024; whole <= 1024; whole += 37) add_around(values, whole + 0.5);
  for (const double end : {0x1p19, 0x1p20, 0x1p20 - 480, 0x1p20 - 120, 0x1p20 + 1}) {
    add_around(values, end);
    add_around(values, -end);
  }
  const double extremes[] = {0.0,
                             -0.0,
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             1e-300,
                             -1e-20,
                             1e10,
                             -3e15,
                             0x1p61,
                             -0x1p61,
                             1e300,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             INFINITY,
                             -INFINITY,
                             std::numeric_limits<double>::quiet_NaN()};
  values.insert(values.end(), std::begin(extremes), std::end(extremes));
  values.push_back(-std::numeric_limits<double>::quiet_NaN());
  values.push_back(calculo::double_of(0x7ff0000000000001));  // signalling, with a payload
  return values;
}

// Abscissas: the curves' steps of 0.01 both ways from 0 as far as a scale
// reaches, the ones whose columns are whole numbers at that scale and
// around them, and the heights too.
std::vector<double> abscissas(int esc) {
  std::vector<double> values;
  const double reach = 330.0 / (esc == 0 ? 1 : std::abs(esc));
  for (const long double step : {0.01L, -0.01L}) {
    for (double x = 0; std::fabs(x) < reach; x = static_cast<double>(x + step)) values.push_back(x);
  }
  if (esc != 0) {
    for (int column = -10; column <= 650; column += 3) {
      add_around(values, (column - 320.0) / esc);
      add_around(values, (column - 320.0) / esc - 0.01);
    }
  }
  const std::vector<double> more = heights();
  values.insert(values.end(), more.begin(), more.end());
  return values;
}

TEST(SegmentArithmetic, HeightsTimesTheScaleAreTheExtendedProducts) {
  const std::vector<double> values = heights();
  for (const int esc : kScales) {
    ProgramState state{};
    state.esc = static_cast<std::int16_t>(esc);
    for (const double value : values) {
      ASSERT_EQ(bits_of(calculo::times_scale(state, value)), bits_of(static_cast<double>(scale(state) * value)))
          << value << " times " << esc;
    }
  }
}

TEST(SegmentArithmetic, SegmentCoordinatesAreTheExtendedOnesTruncated) {
  const std::vector<double> ys = heights();
  for (const int esc : kScales) {
    ProgramState state{};
    state.esc = static_cast<std::int16_t>(esc);
    const std::vector<double> xs = abscissas(esc);
    for (const int row : kOriginRows) {
      for (std::size_t k = 0; k < xs.size() || k < ys.size(); ++k) {
        state.x = xs[k % xs.size()];
        state.y = ys[k % ys.size()];
        state.y1 = ys[(k * 7 + 3) % ys.size()];
        const calculo::SegmentCoords got = calculo::segment_coords(state, row);
        const calculo::SegmentCoords expected = {
            pc::to_coord(scale(state) * state.x + 320), pc::to_coord(extended(state.y) + row),
            pc::to_coord(scale(state) * (extended(state.x) + 0.01) + 320), pc::to_coord(extended(state.y1) + row)};
        if (got.x != expected.x || got.y != expected.y || got.x1 != expected.x1 || got.y1 != expected.y1) {
          FAIL() << "scale " << esc << ", row " << row << ", x " << state.x << ", y " << state.y << ", y1 " << state.y1
                 << ": (" << got.x << ", " << got.y << ")-(" << got.x1 << ", " << got.y1 << "), not (" << expected.x
                 << ", " << expected.y << ")-(" << expected.x1 << ", " << expected.y1 << ")";
        }
      }
    }
  }
}

}  // namespace
