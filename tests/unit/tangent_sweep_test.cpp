// The tangent halves of option 3 against the loop they stand for: a key
// test, then one unit segment with its heights computed, at a time. Same
// pixels, same final abscissa and heights, and the same number of key
// tests, for flat tangents, ones that change row a few times and steep
// ones, with keys at the row changes and the ends, whether the display
// sees every test, sees them as the window does, or lets quiet runs of them
// be taken at once; a display that sees a test finds the screen there as
// the loop left it.
#include "graphs/tangent_sweep.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calculus/program_state.h"
#include "graphs/view_frame.h"
#include "platform/headless/headless.h"
#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"
#include "tests/unit/counting_display.h"

namespace {

using calculo::ProgramState;

struct Tangent {
  double m, x;
  int scale;
};

struct Outcome {
  std::vector<std::uint8_t> pixels;
  double i, j, j1;
  std::vector<long> row_changes;  // the key tests before units whose ends are on different rows
};

ProgramState started(const Tangent& t) {
  ProgramState state{};
  state.esc = static_cast<std::int16_t>(t.scale);
  calculo::start_graphics(state);
  state.m = t.m;
  state.x = t.x;
  // The readout before every crossing: its characters wait to be put in
  // place.
  calculo::show_abscissa(state);
  pc::setcolor(1);
  state.j = state.j1 = -7;  // as an earlier tangent might leave them
  return state;
}

Outcome finished(const ProgramState& state, std::vector<long> row_changes = {}) {
  Outcome outcome{std::vector<std::uint8_t>(sizeof platform::model().pixels), state.i, state.j, state.j1,
                  std::move(row_changes)};
  std::memcpy(outcome.pixels.data(), platform::model().pixels, outcome.pixels.size());
  pc::closegraph();
  return outcome;
}

// Both halves, unit by unit.
Outcome literal_loop(const Tangent& t) {
  ProgramState state = started(t);
  std::vector<long> row_changes;
  long tests = 0;
  for (int step : {+1, -1}) {
    state.i = 0;
    while ((step > 0 ? calculo::scale(state) * state.i < 320 : calculo::scale(state) * state.i > -320) &&
           (++tests, !calculo::key_pressed())) {
      const long double m = state.m;
      state.j = -calculo::scale(state) * (m * state.i - m * state.x);
      state.j1 = -calculo::scale(state) * (m * (state.i + 1) - m * state.x);
      const pc::Coord row = pc::to_coord(calculo::extended(state.j) + 250);
      const pc::Coord row1 = pc::to_coord(calculo::extended(state.j1) + 250);
      if (row != row1) row_changes.push_back(tests);
      pc::line(pc::to_coord(calculo::scale(state) * state.i + 320), row,
               pc::to_coord(calculo::scale(state) * (state.i + 1) + 320), row1);
      state.i = state.i + step;
    }
  }
  return finished(state, row_changes);
}

Outcome tangent_sweep(const Tangent& t) {
  ProgramState state = started(t);
  calculo::sweep_tangent_half(state, +1);
  calculo::sweep_tangent_half(state, -1);
  return finished(state);
}

const Tangent kTangents[] = {
    {0, 0, 1},
    {1e-16, 0.03, 1},
    {1e-5, 75.03, 1},
    {-1e-5, -20.01, 1},
    {1e-5, 400, 1},
    {0.003, 1.5, 1},
    {-0.003, 2.5, 2},
    {0.001, 7.77, 10},
    {0.01, 0, 3},
    {-0.04, -0.3, 1},
    {0.05, 0.3, 1},
    {2, 0.5, 50},
    {1e30, 1, 1},
    {-1e-3, 300, 1},
    {7e-4, -0.4, 32767},
    {0.002, 0.1, 319},
    {-0.002, 0.1, 320},
    {1e-5, 0, 64},
    // Heights of about half the unit of a 113-bit long double at 250 (2^-106),
    // where 250 + j rounds to 250 or below it.
    {1e-32, 0.3, 1},
    {-1e-32, 0.3, 3},
    {1.17e-32, 0.5, 1},
};

std::string describe(const Tangent& t, long key) {
  return "m " + std::to_string(t.m) + " x " + std::to_string(t.x) + " scale " + std::to_string(t.scale) +
         ", key at test " + std::to_string(key);
}

void expect_same(const Outcome& got, const Outcome& expected) {
  EXPECT_EQ(got.i, expected.i);
  EXPECT_EQ(got.j, expected.j);
  EXPECT_EQ(got.j1, expected.j1);
  EXPECT_TRUE(got.pixels == expected.pixels);
}

// The sweep against the loop with a key at the first tests, the middle,
// the end, and around the row changes (an even spread of at most
// most_changes of them).
void expect_as_the_loop(const Tangent& t, std::size_t most_changes) {
  counting::attach(0);
  const Outcome whole = literal_loop(t);
  const long tests = counting::polls_made;
  std::vector<long> keys = {0, 1, 2, tests / 2, tests / 2 + 1, tests - 1, tests, tests + 1};
  const std::size_t changes = whole.row_changes.size();
  for (std::size_t n = 0; n < changes && n < most_changes; ++n) {
    const long change = whole.row_changes[changes <= most_changes ? n : n * (changes - 1) / (most_changes - 1)];
    keys.insert(keys.end(), {change - 1, change, change + 1});
  }
  for (long key : keys) {
    if (key < 0) continue;
    SCOPED_TRACE(describe(t, key));
    counting::attach(key);
    const Outcome expected = literal_loop(t);
    const long expected_tests = counting::polls_made;
    const auto expected_at_key = counting::pixels_at_key;
    const auto expected_generations = counting::generations_seen;

    counting::attach(key);
    expect_same(tangent_sweep(t), expected);
    EXPECT_EQ(counting::polls_made, expected_tests);
    EXPECT_TRUE(counting::pixels_at_key == expected_at_key);
    EXPECT_TRUE(counting::generations_seen == expected_generations);

    counting::attach_clocked(key);
    expect_same(tangent_sweep(t), expected);
    EXPECT_EQ(counting::polls_made, expected_tests);
    EXPECT_TRUE(counting::pixels_at_key == expected_at_key);

    platform::reset_pc();
    ASSERT_TRUE(platform::headless_start(key == 0 ? "" : "{poll " + std::to_string(key) + "}k"));
    expect_same(tangent_sweep(t), expected);
    // The tests left until the key comes are the ones the loop did not make.
    if (key > expected_tests) {
      long more = 0;
      while (!pc::kbhit()) ++more;
      EXPECT_EQ(more + 1, key - expected_tests);
    }
  }
}

TEST(TangentSweep, DrawsWhatTheLoopDrawsWithTheSameKeyTests) {
  for (const Tangent& t : kTangents) expect_as_the_loop(t, SIZE_MAX);
}

// Units many pixels wide: at every scale from 2 to 64, rising and falling
// tangents whose halves change row once, twice, at half their units (the
// most that row runs take), at one more, and at every unit.
TEST(TangentSweep, AtEveryScaleFromTwoTo64DrawsWhatTheLoopDraws) {
  for (int scale = 2; scale <= 64; ++scale) {
    const int units = 319 / scale + 1;
    for (int rows : {1, 2, units / 2, units / 2 + 1, units}) {
      const double m = (scale % 2 == 0 ? 1 : -1) * (rows + 0.4) / (scale * units);
      expect_as_the_loop({m, 0.37 * rows / scale, scale}, 8);
    }
  }
}

}  // namespace
