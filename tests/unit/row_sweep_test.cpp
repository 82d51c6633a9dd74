// The row sweep of the flat lines and flat tangents against the loop it
// stands for: one unit segment and one key test at a time. Same pixels, same
// final abscissa, and the same number of key tests, whether the display
// sees every test, sees them as the window does, or lets quiet runs of them
// be taken at once; a display that sees a test finds the screen there as
// the loop left it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "calculus/program_state.h"
#include "graphs/view_frame.h"
#include "graphs/view_stages.h"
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

struct Outcome {
  std::vector<std::uint8_t> pixels;
  double final_i;
  long drawn;
};

// Console text at (61, 4), right of the readout and below it, shown before
// the readout comes, as well.
bool with_text_apart = false;

Outcome start(ProgramState& state, int scale, double first_i) {
  state = ProgramState{};
  state.esc = static_cast<std::int16_t>(scale);
  calculo::start_graphics(state);
  if (with_text_apart) {
    pc::gotoxy(61, 4);
    pc::printf("%s", "texto");
    static_cast<void>(platform::model());  // shown: its characters in place
  }
  // A readout, as before every flat line: its characters wait over rows
  // 16 to 31, left of x = 80 (sweeps along rows 17, 20 and 31 cross them,
  // some only after a first segment clear of them).
  calculo::show_abscissa(state);
  pc::setcolor(4);
  state.i = first_i;
  return {};
}

Outcome finish(const ProgramState& state, long drawn) {
  Outcome outcome{std::vector<std::uint8_t>(sizeof platform::model().pixels), state.i, drawn};
  std::memcpy(outcome.pixels.data(), platform::model().pixels, outcome.pixels.size());
  pc::closegraph();
  return outcome;
}

// The loop, segment by segment.
Outcome literal_loop(int scale, double first_i, pc::Coord row, int step) {
  ProgramState state;
  start(state, scale, first_i);
  long drawn = 0;
  while ((step > 0 ? state.esc * state.i < 320 : state.esc * state.i > -320) && !calculo::key_pressed()) {
    pc::line(pc::to_coord(calculo::scale(state) * state.i + 320), row,
             pc::to_coord(calculo::scale(state) * (state.i + 1) + 320), row);
    state.i = state.i + step;
    ++drawn;
  }
  return finish(state, drawn);
}

Outcome row_sweep(int scale, double first_i, pc::Coord row, int step) {
  ProgramState state;
  start(state, scale, first_i);
  const long drawn = calculo::sweep_row(state, row, step);
  return finish(state, drawn);
}

struct Sweep {
  int scale;
  double first_i;
  pc::Coord row;
  int step;
};

const Sweep kSweeps[] = {
    {1, -320, 250, +1}, {1, 0, 250, +1},   {1, 0, 250, -1},          {3, -106, 17, +1},  {7, 0, 479, -1},
    {100, -3, 0, +1},   {319, 0, 250, -1}, {320, -1, 250, +1},       {321, 0, 250, +1},  {32767, 0, 250, -1},
    {2, -160, -5, +1},  {5, 0, 480, +1},   {1, 0, pc::kNoCoord, +1}, {40, 400, 250, +1}, {40, -400, 250, -1},
    {1, 0, 20, -1},     {3, -60, 31, -1},
};

std::string describe(const Sweep& s, long key) {
  return "scale " + std::to_string(s.scale) + " from " + std::to_string(s.first_i) + " row " + std::to_string(s.row) +
         " step " + std::to_string(s.step) + ", key at test " + std::to_string(key);
}

void expect_same(const Outcome& got, const Outcome& expected) {
  EXPECT_EQ(got.final_i, expected.final_i);
  EXPECT_EQ(got.drawn, expected.drawn);
  EXPECT_TRUE(got.pixels == expected.pixels);
}

TEST(RowSweep, DrawsWhatTheLoopDrawsWithTheSameKeyTests) {
  for (const Sweep& s : kSweeps) {
    counting::attach(0);
    literal_loop(s.scale, s.first_i, s.row, s.step);
    const long tests = counting::polls_made;
    for (long key : {0L, 1L, 2L, tests / 2, tests, tests + 1}) {
      SCOPED_TRACE(describe(s, key));
      counting::attach(key);
      const Outcome expected = literal_loop(s.scale, s.first_i, s.row, s.step);
      const long expected_tests = counting::polls_made;
      const auto expected_at_key = counting::pixels_at_key;
      const auto expected_generations = counting::generations_seen;

      // Every test made, one at a time: at each, the screen as the loop
      // left it.
      counting::attach(key);
      expect_same(row_sweep(s.scale, s.first_i, s.row, s.step), expected);
      EXPECT_EQ(counting::polls_made, expected_tests);
      EXPECT_TRUE(counting::pixels_at_key == expected_at_key);
      EXPECT_TRUE(counting::generations_seen == expected_generations);

      // As the window sees them: quiet runs between its clock readings.
      counting::attach_clocked(key);
      expect_same(row_sweep(s.scale, s.first_i, s.row, s.step), expected);
      EXPECT_EQ(counting::polls_made, expected_tests);
      EXPECT_TRUE(counting::pixels_at_key == expected_at_key);

      // Headless: the key typed by the key-th test; quiet runs taken at once.
      platform::reset_pc();
      ASSERT_TRUE(platform::headless_start(key == 0 ? "" : "{poll " + std::to_string(key) + "}k"));
      expect_same(row_sweep(s.scale, s.first_i, s.row, s.step), expected);
      // The tests left until the key comes are the ones the loop did not make.
      if (key > expected_tests) {
        long more = 0;
        while (!pc::kbhit()) ++more;
        EXPECT_EQ(more + 1, key - expected_tests);
      }
    }
  }
}

// A display that reads the screen at some tests, as one that presents
// there: the readout waiting is put in place then, and the characters known
// grow. Along rows that meet the readout, and along row 40, which meets
// neither it nor the text apart but lies between them.
TEST(RowSweep, DrawsWhatTheLoopDrawsForADisplayThatReadsTheScreenAtTests) {
  with_text_apart = true;
  const Sweep sweeps[] = {{1, -320, 40, +1}, {1, 0, 40, -1}, {3, -106, 17, +1}, {1, 0, 20, -1}, {2, -160, 250, +1}};
  for (const Sweep& s : sweeps) {
    for (const long every : {1L, 7L, 100L}) {
      for (const long key : {0L, 150L}) {
        SCOPED_TRACE(describe(s, key) + ", screen read at every " + std::to_string(every));
        counting::attach_looking(key, every);
        const Outcome expected = literal_loop(s.scale, s.first_i, s.row, s.step);
        const long expected_tests = counting::polls_made;
        const auto expected_generations = counting::generations_seen;
        counting::attach_looking(key, every);
        expect_same(row_sweep(s.scale, s.first_i, s.row, s.step), expected);
        EXPECT_EQ(counting::polls_made, expected_tests);
        EXPECT_TRUE(counting::generations_seen == expected_generations);
      }
    }
  }
  with_text_apart = false;
}

}  // namespace
