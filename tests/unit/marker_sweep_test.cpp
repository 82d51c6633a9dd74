// Option 5's two marker sweeps against the loop they stand for, the marker
// test's value in extended precision at every step: the same pixels, the
// same final x, y and num, the same key tests and the same screen at the
// key, for markers nowhere, in places and at every step, for values the
// band cannot tell (a coefficient not finite), at scales from 1 to 32767,
// with keys at the first tests, at the markers, at the change of sweep and
// at the end, whether the display sees every test or sees them as the
// window does.
#include "graphs/marker_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calculus/double_bits.h"
#include "calculus/polynomial.h"
#include "calculus/program_state.h"
#include "graphs/view_frame.h"
#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "tests/unit/counting_display.h"
#include "tests/unit/typed_polynomial.h"

namespace {

using calculo::ProgramState;

struct Case {
  const char* name;
  float ad, bd, cd, dd, ed;  // f' from x^4 down to the constant
  int scale;
};

const Case kCases[] = {
    {"x^3 - 3x", 0, 0, 3, 0, -3, 50},
    {"x^3 - 3x", 0, 0, 3, 0, -3, 1},
    {"x^3 - 3x", 0, 0, 3, 0, -3, 200},
    {"x^3 - 3x", 0, 0, 3, 0, -3, 32767},
    {"zero", 0, 0, 0, 0, 0, 1},
    {"0.5 -1 -2 3 1 -0.7", 2.5f, -4, -6, 6, 1, 30},
    {"constant 0.08f", 0, 0, 0, 0, 0.08f, 3},
    {"1e6 (x - 1)^4", 1e6f, -4e6f, 6e6f, -4e6f, 1e6f, 50},
    {"infinite", 0, 0, INFINITY, 0, 0, 50},
};

struct Outcome {
  std::vector<std::uint8_t> pixels;
  double x, y, num;
};

ProgramState started(const Case& c) {
  ProgramState state = derivative_coefficients(c.ad, c.bd, c.cd, c.dd, c.ed);
  state.esc = static_cast<std::int16_t>(c.scale);
  calculo::start_graphics(state);
  state.y = state.num = -7;  // as an earlier view might leave them
  return state;
}

Outcome finished(const ProgramState& state) {
  Outcome outcome{std::vector<std::uint8_t>(sizeof platform::model().pixels), state.x, state.y, state.num};
  std::memcpy(outcome.pixels.data(), platform::model().pixels, outcome.pixels.size());
  pc::closegraph();
  return outcome;
}

bool near_extremum(ProgramState& state) {
  state.y = -calculo::derivative_value(state, state.x);
  return -0.08 < state.y && state.y < 0.08;
}

bool near_inflection(ProgramState& state) {
  state.num = calculo::second_derivative_value(state, state.x);
  return -0.2 < state.num && state.num < 0.2;
}

// The key tests made so far when a marker was drawn.
std::vector<long> marked_at;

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
}

Outcome literal_sweeps(const Case& c) {
  ProgramState state = started(c);
  literal_markers(state, calculo::kBlue, near_extremum);
  literal_markers(state, calculo::kRed, near_inflection);
  return finished(state);
}

Outcome sweeps(const Case& c) {
  ProgramState state = started(c);
  calculo::draw_extremum_markers(state, calculo::kBlue);
  calculo::draw_inflection_markers(state, calculo::kRed);
  return finished(state);
}

void expect_same(const Outcome& got, const Outcome& expected) {
  EXPECT_EQ(calculo::bits_of(got.x), calculo::bits_of(expected.x));
  EXPECT_EQ(calculo::bits_of(got.y), calculo::bits_of(expected.y));
  EXPECT_EQ(calculo::bits_of(got.num), calculo::bits_of(expected.num));
  EXPECT_TRUE(got.pixels == expected.pixels);
}

TEST(MarkerSweep, DrawsWhatTheLoopDrawsWithTheSameKeyTestsAndFields) {
  for (const Case& c : kCases) {
    counting::attach(0);
    marked_at.clear();
    // The key tests of the first sweep and of both, with no key.
    ProgramState first = started(c);
    literal_markers(first, calculo::kBlue, near_extremum);
    const long first_tests = counting::polls_made + 1;
    pc::closegraph();
    counting::attach(0);
    marked_at.clear();
    const Outcome whole = literal_sweeps(c);
    const long tests = counting::polls_made;
    const std::vector<long> markers = marked_at;
    std::vector<long> keys = {0, 1, 2, tests / 3, first_tests - 1, first_tests, first_tests + 1, tests - 1, tests};
    for (std::size_t k = 0; k < markers.size(); k += 1 + markers.size() / 4) {
      keys.insert(keys.end(), {markers[k], markers[k] + 1});
    }
    if (!markers.empty()) keys.insert(keys.end(), {markers.back(), markers.back() + 1});
    for (const long key : keys) {
      SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(c.scale) + ", key at test " +
                   std::to_string(key));
      counting::attach(key);
      const Outcome expected = literal_sweeps(c);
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

// Markers nowhere, in places and at every step: the table reaches each.
TEST(MarkerSweep, TheCasesMarkNowhereInPlacesAndEverywhere) {
  long fewest = -1, most = 0;
  for (const Case& c : kCases) {
    counting::attach(0);
    marked_at.clear();
    literal_sweeps(c);
    const long count = static_cast<long>(marked_at.size());
    fewest = fewest < 0 || count < fewest ? count : fewest;
    most = count > most ? count : most;
  }
  EXPECT_EQ(fewest, 0);
  EXPECT_GT(most, 500);
}

}  // namespace
