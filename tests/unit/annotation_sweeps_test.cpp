// The sweeps whose test at each step a band tells (option 3's crossing
// sweeps, option 5's two marker sweeps, and the flat-line stages of options
// 3 and 4) against the loops they stand for, the test's value in extended
// precision at every step: the same pixels, the same final x, y, num, i and
// m, the same key tests and
// the same screen at the key, for marks nowhere, in places and at every
// step, for values the band cannot tell (a coefficient not finite), at
// scales from 1 to 32767, with keys at the first tests, at the marks, at
// the change of sweep and at the end, whether the display sees every test
// or sees them as the window does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calculus/double_bits.h"
#include "calculus/polynomial.h"
#include "calculus/program_state.h"
#include "console/coefficients.h"
#include "graphs/crossing_sweep.h"
#include "graphs/marker_sweep.h"
#include "graphs/tangent_sweep.h"
#include "graphs/view_frame.h"
#include "graphs/view_stages.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "tests/unit/counting_display.h"
#include "tests/unit/typed_polynomial.h"

namespace {

using calculo::ProgramState;

struct Case {
  const char* name;
  float a, b, c, d, e, f;
  int scale;
};

const Case kCases[] = {
    {"x^3 - 3x", 0, 0, 1, 0, -3, 0, 50},       {"x^3 - 3x", 0, 0, 1, 0, -3, 0, 1},
    {"x^3 - 3x", 0, 0, 1, 0, -3, 0, 200},      {"x^3 - 3x", 0, 0, 1, 0, -3, 0, 32767},
    {"zero", 0, 0, 0, 0, 0, 0, 200},           {"0.5 -1 -2 3 1 -0.7", 0.5f, -1, -2, 3, 1, -0.7f, 30},
    {"0.08x", 0, 0, 0, 0, 0.08f, 0, 100},      {"x^5", 1, 0, 0, 0, 0, 0, 3},
    {"600", 0, 0, 0, 0, 0, 600, 160},          {"2e5 (x - 1)^5", 2e5f, -1e6f, 2e6f, -2e6f, 1e6f, -2e5f, 50},
    {"infinite", 0, 0, INFINITY, 0, 0, 0, 50},
};

struct Outcome {
  std::vector<std::uint8_t> pixels;
  double x, y, num, i, m;
};

ProgramState started(const Case& c) {
  ProgramState state = typed_polynomial(c.a, c.b, c.c, c.d, c.e, c.f);
  calculo::differentiate(state);
  state.esc = static_cast<std::int16_t>(c.scale);
  calculo::start_graphics(state);
  state.y = state.num = state.i = state.m = -7;  // as an earlier view might leave them
  return state;
}

Outcome finished(const ProgramState& state) {
  Outcome outcome{
      std::vector<std::uint8_t>(sizeof platform::model().pixels), state.x, state.y, state.num, state.i, state.m};
  std::memcpy(outcome.pixels.data(), platform::model().pixels, outcome.pixels.size());
  pc::closegraph();
  return outcome;
}

void expect_same(const Outcome& got, const Outcome& expected) {
  EXPECT_EQ(calculo::bits_of(got.x), calculo::bits_of(expected.x));
  EXPECT_EQ(calculo::bits_of(got.y), calculo::bits_of(expected.y));
  EXPECT_EQ(calculo::bits_of(got.num), calculo::bits_of(expected.num));
  EXPECT_EQ(calculo::bits_of(got.i), calculo::bits_of(expected.i));
  EXPECT_EQ(calculo::bits_of(got.m), calculo::bits_of(expected.m));
  EXPECT_TRUE(got.pixels == expected.pixels);
}

// What the literal loops saw: the key tests made so far at each mark, and
// at the end of each sweep.
std::vector<long> marked_at, sweep_ends;

bool near_extremum(ProgramState& state) {
  state.y = -calculo::derivative_value(state, state.x);
  return -0.08 < state.y && state.y < 0.08;
}

bool near_inflection(ProgramState& state) {
  state.num = calculo::second_derivative_value(state, state.x);
  return -0.2 < state.num && state.num < 0.2;
}

void literal_markers(ProgramState& state, int color, bool (*marks)(ProgramState& state)) {
  pc::setcolor(color);
  const long double step = calculo::annotation_step(state);
  state.x = -(160 / state.esc);
  while (calculo::scale(state) * state.x < 160 && !calculo::key_pressed()) {
    calculo::show_abscissa(state);
    if (marks(state)) {
      marked_at.push_back(counting::polls_made);
      const pc::Coord column = pc::to_coord(320 + calculo::scale(state) * state.x);
      pc::line(column, 0, column, 480);
      state.x = state.x + 1 / calculo::scale(state);
    }
    state.x = static_cast<double>(state.x + step);
  }
  sweep_ends.push_back(counting::polls_made);
}

Outcome literal_marker_sweeps(const Case& c) {
  ProgramState state = started(c);
  literal_markers(state, calculo::kBlue, near_extremum);
  literal_markers(state, calculo::kRed, near_inflection);
  return finished(state);
}

Outcome marker_sweeps(const Case& c) {
  ProgramState state = started(c);
  calculo::draw_extremum_markers(state, calculo::kBlue);
  calculo::draw_inflection_markers(state, calculo::kRed);
  return finished(state);
}

// The flat-line stage, each line's unit segments one key test at a time.
void literal_flat_lines(ProgramState& state, int bound, calculo::ValueFunction slope, calculo::ValueFunction height) {
  pc::setcolor(calculo::kRed);
  const long double step = calculo::annotation_step(state);
  state.x = -(bound / state.esc);
  while (calculo::scale(state) * state.x < bound && !calculo::key_pressed()) {
    calculo::show_abscissa(state);
    state.num = slope(state, state.x);
    if (-0.3 < state.num && state.num < 0.3) {
      marked_at.push_back(counting::polls_made);
      state.y = -height(state, state.x);
      state.y = calculo::scale(state) * state.y;
      const pc::Coord row = pc::to_coord(calculo::extended(state.y) + 250);
      state.i = -(320 / state.esc);
      while (calculo::scale(state) * state.i < 320 && !calculo::key_pressed()) {
        pc::line(pc::to_coord(calculo::scale(state) * state.i + 320), row,
                 pc::to_coord(calculo::scale(state) * (state.i + 1) + 320), row);
        state.i = state.i + 1;
      }
    }
    state.x = static_cast<double>(state.x + step);
  }
  sweep_ends.push_back(counting::polls_made);
}

// Options 3 and 4's stages, one after the other.
Outcome literal_flat_line_stages(const Case& c) {
  ProgramState state = started(c);
  literal_flat_lines(state, 150, calculo::derivative_value, calculo::function_value);
  literal_flat_lines(state, 100, calculo::second_derivative_value, calculo::derivative_value);
  return finished(state);
}

Outcome flat_line_stages(const Case& c) {
  ProgramState state = started(c);
  calculo::draw_flat_lines(state, 150, calculo::kFirstDerivative, calculo::function_value);
  calculo::draw_flat_lines(state, 100, calculo::kSecondDerivative, calculo::derivative_value);
  return finished(state);
}

// Option 3's crossing sweeps, right then left, each tangent as the program
// draws it (its own test holds it against its loop).
Outcome literal_crossing_sweeps(const Case& c) {
  ProgramState state = started(c);
  const long double step = calculo::annotation_step(state);
  for (const int direction : {+1, -1}) {
    state.x = 0;
    while ((direction > 0 ? calculo::scale(state) * state.x < 150 : calculo::scale(state) * state.x > -150) &&
           !calculo::key_pressed()) {
      calculo::show_abscissa(state);
      state.y = -calculo::function_value(state, state.x);
      if (-0.02 < state.y && state.y < 0.02) {
        marked_at.push_back(counting::polls_made);
        state.m = calculo::derivative_value(state, state.x);
        pc::itoa(static_cast<int>(state.x), state.escala, 10);
        pc::setcolor(calculo::kGreen);
        pc::outtextxy(pc::to_coord(calculo::scale(state) * state.x + 323), 253, state.escala);
        pc::setcolor(calculo::kBlue);
        calculo::sweep_tangent_half(state, +1);
        calculo::sweep_tangent_half(state, -1);
      }
      state.x = static_cast<double>(state.x + direction * step);
    }
    sweep_ends.push_back(counting::polls_made);
  }
  return finished(state);
}

Outcome crossing_sweeps(const Case& c) {
  ProgramState state = started(c);
  calculo::draw_crossing_tangents(state);
  return finished(state);
}

using Sweeps = Outcome (*)(const Case& c);

void expect_the_loops_drawing(Sweeps literal, Sweeps sweeps) {
  for (const Case& c : kCases) {
    counting::attach(0);
    marked_at.clear();
    sweep_ends.clear();
    const Outcome whole = literal(c);
    const long tests = counting::polls_made;
    const std::vector<long> marks = marked_at;
    std::vector<long> keys = {0, 1, 2, tests / 3, tests - 1, tests, tests + 1};
    for (const long end : sweep_ends) keys.insert(keys.end(), {end, end + 1, end + 2});
    for (std::size_t k = 0; k < marks.size(); k += 1 + marks.size() / 4)
      keys.insert(keys.end(), {marks[k], marks[k] + 1});
    if (!marks.empty()) keys.insert(keys.end(), {marks.back(), marks.back() + 1, marks.back() + 2});
    for (const long key : keys) {
      SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(c.scale) + ", key at test " +
                   std::to_string(key));
      counting::attach(key);
      const Outcome expected = literal(c);
      const long expected_tests = counting::polls_made;
      const auto expected_at_key = counting::pixels_at_key;
      const auto expected_generations = counting::generations_seen;
      if (key == 0) expect_same(expected, whole);

      counting::attach(key);
      expect_same(sweeps(c), expected);
      EXPECT_EQ(counting::polls_made, expected_tests);
      EXPECT_TRUE(counting::pixels_at_key == expected_at_key);
      EXPECT_TRUE(counting::generations_seen == expected_generations);

      counting::attach_clocked(key);
      expect_same(sweeps(c), expected);
      EXPECT_EQ(counting::polls_made, expected_tests);
      EXPECT_TRUE(counting::pixels_at_key == expected_at_key);
    }
  }
}

TEST(AnnotationSweeps, MarkersAreWhatTheLoopDrawsWithTheSameKeyTestsAndFields) {
  expect_the_loops_drawing(literal_marker_sweeps, marker_sweeps);
}

TEST(AnnotationSweeps, CrossingsAreWhatTheLoopDrawsWithTheSameKeyTestsAndFields) {
  expect_the_loops_drawing(literal_crossing_sweeps, crossing_sweeps);
}

TEST(AnnotationSweeps, FlatLinesAreWhatTheLoopDrawsWithTheSameKeyTestsAndFields) {
  expect_the_loops_drawing(literal_flat_line_stages, flat_line_stages);
}

// Marks nowhere, in places and at every step: the table reaches each.
TEST(AnnotationSweeps, TheCasesMarkNowhereInPlacesAndEverywhere) {
  for (const Sweeps literal : {literal_crossing_sweeps, literal_marker_sweeps, literal_flat_line_stages}) {
    long fewest = -1, most = 0;
    for (const Case& c : kCases) {
      counting::attach(0);
      marked_at.clear();
      literal(c);
      const long count = static_cast<long>(marked_at.size());
      fewest = fewest < 0 || count < fewest ? count : fewest;
      most = count > most ? count : most;
    }
    EXPECT_EQ(fewest, 0);
    EXPECT_GT(most, 500);
  }
}

}  // namespace
