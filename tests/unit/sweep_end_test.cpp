// Where a sweep ends: the limit found once against the test every step of
// the sweeps made, scale * x against the bound in extended precision.
#include "graphs/sweep_end.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calculus/program_state.h"
#include "graphs/view_frame.h"

namespace {

using calculo::ProgramState;
using calculo::SweepEnd;

bool literal_test(const ProgramState& state, int bound, SweepEnd::Direction direction, double x) {
  return direction == SweepEnd::kRight ? calculo::scale(state) * x < bound : calculo::scale(state) * x > -bound;
}

ProgramState with_scale(int scale) {
  ProgramState state{};
  state.esc = static_cast<std::int16_t>(scale);
  return state;
}

constexpr int kBounds[] = {100, 150, 160, 320};  // every bound a view sweeps to
constexpr SweepEnd::Direction kDirections[] = {SweepEnd::kRight, SweepEnd::kLeft};

// For every scale a view can have, the sweep goes on at the limit and ends
// at the next double outward, as the literal test says.
TEST(SweepEnd, EveryScaleEndsWhereTheProductReachesTheBound) {
  for (int scale = 1; scale <= 32767; ++scale) {
    const ProgramState state = with_scale(scale);
    for (const int bound : kBounds) {
      for (const SweepEnd::Direction direction : kDirections) {
        const SweepEnd end(state, bound, direction);
        // The last double short of the end, as far as the sweep can tell.
        double inside = (direction == SweepEnd::kRight ? bound : -bound) / static_cast<double>(scale);
        const double outward = direction == SweepEnd::kRight ? INFINITY : -INFINITY;
        for (int ulps = 0; ulps < 4 && !end.short_of(inside); ++ulps) inside = std::nextafter(inside, -outward);
        const double beyond = std::nextafter(inside, outward);
        ASSERT_TRUE(literal_test(state, bound, direction, inside)) << scale << " " << bound << " " << direction;
        ASSERT_TRUE(end.short_of(inside)) << scale << " " << bound << " " << direction;
        ASSERT_FALSE(literal_test(state, bound, direction, beyond)) << scale << " " << bound << " " << direction;
        ASSERT_FALSE(end.short_of(beyond)) << scale << " " << bound << " " << direction;
      }
    }
  }
}

// Around the limit ulp by ulp, far from it, and at the doubles that are not
// numbers, for scales where bound / scale is and is not a double.
TEST(SweepEnd, EveryDoubleGetsTheLiteralAnswer) {
  const int scales[] = {1, 2, 3, 7, 10, 49, 50, 51, 100, 127, 128, 333, 1000, 4096, 9999, 16384, 32766, 32767};
  const double far[] = {0.0, -0.0, 1e-300, -1e-300, 4.9e-324, 1e300, -1e300, INFINITY, -INFINITY, NAN, -NAN};
  for (const int scale : scales) {
    const ProgramState state = with_scale(scale);
    for (const int bound : kBounds) {
      for (const SweepEnd::Direction direction : kDirections) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << ", bound " << bound << ", direction " << direction);
        const SweepEnd end(state, bound, direction);
        double x = (direction == SweepEnd::kRight ? bound : -bound) / static_cast<double>(scale);
        for (int ulps = 0; ulps < 64; ++ulps) x = std::nextafter(x, -INFINITY);
        for (int ulps = 0; ulps < 128; ++ulps, x = std::nextafter(x, INFINITY)) {
          ASSERT_EQ(end.short_of(x), literal_test(state, bound, direction, x)) << x;
        }
        for (const double at : far) EXPECT_EQ(end.short_of(at), literal_test(state, bound, direction, at)) << at;
      }
    }
  }
}

// A scale below 1, which no prompt gives, keeps the literal test.
TEST(SweepEnd, AScaleBelowOneKeepsTheLiteralTest) {
  for (const int scale : {0, -1, -50, -32768}) {
    const ProgramState state = with_scale(scale);
    for (const SweepEnd::Direction direction : kDirections) {
      const SweepEnd end(state, 160, direction);
      for (const double x : {-1e9, -3.2, -0.0, 0.0, 3.2, 1e9, double{INFINITY}, -double{INFINITY}, double{NAN}}) {
        EXPECT_EQ(end.short_of(x), literal_test(state, 160, direction, x)) << scale << " " << x;
      }
    }
  }
}

}  // namespace
