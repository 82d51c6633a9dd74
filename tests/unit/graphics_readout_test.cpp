// The abscissa readout's own "%lf" and its cells, which are drawn again only
// where the character changed: both must give exactly what printf and a
// full redraw of every cell give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"
#include "platform/pc/six_decimals.h"
#include "platform/pc/text_over_graphics.h"

namespace {

using platform::model;

std::string with_printf(double value) {
  char text[400];
  const int length = std::snprintf(text, sizeof text, "%lf", value);
  return std::string(text, static_cast<std::size_t>(length));
}

std::string with_six_decimals(double value) {
  char text[platform::kSixDecimalsCapacity];
  const int length = platform::format_six_decimals(value, text);
  return std::string(text, static_cast<std::size_t>(length));
}

// Values where a formatter goes wrong: signs, ties and near-ties of the
// sixth decimal, carries into a new digit, the fast path's limit, the
// extremes of the format.
std::vector<double> awkward_values() {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  std::vector<double> values = {
      0.0,
      -0.0,
      1.0,
      -1.0,
      0.15,
      -1.5,
      0.0000005,
      -0.0000005,
      0.0000015,
      0.0000025,
      0.0000035,
      1.0000005,
      0.0078125,
      -0.0078125,
      0.0234375,
      9.9999995,
      9.99999949,
      99.9999995,
      999999.99999,
      0.1234565,
      2.5e-7,
      -2.5e-7,
      4.9999999e-7,
      5.0000001e-7,
      1e-300,
      -1e-300,
      5e-324,
      -5e-324,
      1e12,
      9.99999e12,
      1e13,
      -1e13,
      1e13 - 0.5,
      1e22,
      1e300,
      -1e300,
      1.7976931348623157e308,
      -1.7976931348623157e308,
      kInfinity,
      -kInfinity,
      std::numeric_limits<double>::quiet_NaN(),
      -std::numeric_limits<double>::quiet_NaN(),
  };
  for (int power = 0; power <= 15; ++power) {  // each side of every power of ten
    const double ten = std::pow(10.0, power);
    for (double near : {ten, ten - 0.0000005, ten + 0.0000005}) {
      values.push_back(std::nextafter(near, 0.0));
      values.push_back(near);
      values.push_back(std::nextafter(near, kInfinity));
      values.push_back(-near);
    }
  }
  for (int exponent = 1; exponent <= 30; ++exponent) {  // exact binary fractions end in 5: true ties
    for (int odd = 1; odd < 64; odd += 2) values.push_back(std::ldexp(odd, -exponent));
  }
  return values;
}

TEST(SixDecimalsTest, GivesPrintfsTextForAwkwardValues) {
  for (const double value : awkward_values()) {
    EXPECT_EQ(with_six_decimals(value), with_printf(value)) << std::hexfloat << value;
  }
}

TEST(SixDecimalsTest, GivesPrintfsTextAlongSweepsAndForRandomBitPatterns) {
  // The views' sweeps: 0.03 / scale per step, outward from 0, in both directions.
  for (const int scale : {1, 3, 25, 50, 100, 32767}) {
    double x = 0;
    for (int step = 0; step < 5000; ++step, x += 0.03 / scale) {
      ASSERT_EQ(with_six_decimals(x), with_printf(x)) << scale << " " << step;
      ASSERT_EQ(with_six_decimals(-x), with_printf(-x)) << scale << " " << step;
    }
  }
  std::mt19937_64 random(12);
  for (int draw = 0; draw < 200000; ++draw) {
    std::uint64_t bits = random();
    // Most draws in the magnitudes the readout shows, the rest anywhere.
    if (draw % 4 != 0) bits = (bits & 0x800FFFFFFFFFFFFFu) | ((1023 - 30 + bits % 75) << 52);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    ASSERT_EQ(with_six_decimals(value), with_printf(value)) << std::hexfloat << value;
  }
}

// ---- the readout's cells ------------------------------------------------------

// One thing done to the screen between readouts, or a readout itself.
struct Step {
  enum class Kind { readout, text, line, pixel, circle, label, direct_write, restart, readouts } kind;
  double value = 0;                    // readout
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // for a readout, its place; (0, 0) is the sweeps' (1, 2)
  const char* text = nullptr;          // text, label
  // readouts: one after the other, and then text if any, with nothing
  // looking in between
  std::vector<double> values = {};
  // Nothing looks at the screen after the step, as along a sweep.
  bool unseen = false;
};

Step unseen(Step step) {
  step.unseen = true;
  return step;
}

// The readout as one full redraw of every character would draw it.
void draw_every_cell(const std::string& text, int column, int row) {
  for (const char character : text) {
    platform::draw_graphics_text_cell(column, row, static_cast<std::uint8_t>(character));
    if (++column > 80) {
      column = 1;
      if (row < 30) ++row;
    }
  }
}

void start_graphics() {
  std::int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
}

// A display that does not read the graphics texts, so that readouts may
// wait for the next use of the model, as in the headless display.
bool opened() { return true; }
void nothing() {}
const platform::Display not_reading_texts = {
    "not reading texts", opened, nothing, nullptr, nothing, nothing, nothing, false};

// How the readouts are written: every cell drawn in full, or through the
// console (waiting when they may) by printf's "%lf" or by the sweeps' own
// writer of it.
enum class Writer { every_cell, printf, six_decimals };

void write_readout(Writer writer, double value, int column = 1, int row = 2) {
  pc::gotoxy(column, row);
  if (writer == Writer::six_decimals) {
    pc::print_six_decimals(value);
  } else {
    pc::printf("%lf", value);
  }
}

// What the screen was after each step: its pixels (none when unseen) and
// the model's generation.
struct Played {
  std::vector<std::vector<std::uint8_t>> screens;
  std::vector<std::uint64_t> generations;
};

// Plays the steps; texts other than readouts go through the console unless
// every cell is drawn in full.
Played play(const std::vector<Step>& steps, Writer writer, bool may_wait) {
  const bool by_console = writer != Writer::every_cell;
  platform::reset_pc();
  const platform::Display& display_before = platform::attached_display();
  if (may_wait) platform::attach_display(not_reading_texts);
  start_graphics();
  Played played;
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Kind::readout: {
        const int column = step.x1 != 0 ? step.x1 : 1, row = step.y1 != 0 ? step.y1 : 2;
        if (by_console) {
          write_readout(writer, step.value, column, row);
        } else {
          draw_every_cell(with_printf(step.value), column, row);
        }
        break;
      }
      case Step::Kind::text:
        if (by_console) {
          pc::gotoxy(step.x1, step.y1);
          pc::printf("%s", step.text);
        } else {
          draw_every_cell(step.text, step.x1, step.y1);
        }
        break;
      case Step::Kind::line:
        pc::setcolor(14);
        pc::line(step.x1, step.y1, step.x2, step.y2);
        break;
      case Step::Kind::pixel: pc::putpixel(step.x1, step.y1, 12); break;
      case Step::Kind::circle:
        pc::setcolor(6);
        pc::circle(step.x1, step.y1, step.x2);
        break;
      case Step::Kind::label:
        pc::setcolor(3);
        pc::outtextxy(step.x1, step.y1, step.text);
        break;
      case Step::Kind::direct_write:  // as a display's own test program does
        std::memset(model().pixels, 0, sizeof model().pixels);
        platform::mark_changed();
        break;
      case Step::Kind::restart:
        pc::closegraph();
        start_graphics();
        break;
      case Step::Kind::readouts:
        for (const double value : step.values) {
          if (by_console) {
            write_readout(writer, value);
          } else {
            draw_every_cell(with_printf(value), 1, 2);
          }
        }
        if (step.text == nullptr) break;
        if (by_console) {  // and then a text, still with nothing looking
          pc::gotoxy(step.x1, step.y1);
          pc::printf("%s", step.text);
        } else {
          draw_every_cell(step.text, step.x1, step.y1);
        }
        break;
    }
    played.generations.push_back(platform::model_as_it_stands().generation);
    if (step.unseen) {
      played.screens.emplace_back();
      continue;
    }
    const std::uint8_t* pixels = &model().pixels[0][0];
    played.screens.emplace_back(pixels, pixels + sizeof model().pixels);
  }
  pc::closegraph();
  platform::attach_display(display_before);
  return played;
}

Step readout(double value) { return Step{Step::Kind::readout, value}; }
Step readout_at(double value, int column, int row) { return Step{Step::Kind::readout, value, column, row}; }

TEST(GraphicsReadoutTest, RedrawingOnlyChangedCellsGivesTheSamePixelsAsDrawingEveryCell) {
  using Kind = Step::Kind;
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"a sweep", {readout(0), readout(0.0006), readout(0.0012), readout(0.0018), readout(1), readout(1)}},
      {"shorter after longer leaves the tail", {readout(-0.0003), readout(0.0003), readout(12345.5), readout(2)}},
      {"a line across the cells between readouts",
       {readout(1.25), Step{Kind::line, 0, 0, 20, 60, 25}, readout(1.25), Step{Kind::line, 0, 5, 16, 5, 31},
        readout(1.2501), Step{Kind::line, 0, 9, 0, 9, 40}, readout(1.2501)}},
      {"a line elsewhere keeps the cells",
       {readout(2.5), Step{Kind::line, 0, 0, 250, 639, 250}, readout(2.5), readout(2.50001)}},
      {"a pixel, a circle and a label over the cells",
       {readout(3.5), Step{Kind::pixel, 0, 12, 20}, readout(3.5), Step{Kind::circle, 0, 30, 24, 6}, readout(3.5),
        Step{Kind::label, 0, 4, 18, 0, 0, "abc"}, readout(3.5), Step{Kind::label, 0, 100, 100, 0, 0, "x"},
        readout(3.5)}},
      {"other console text",
       {readout(4.5), Step{Kind::text, 0, 3, 2, 0, 0, "zz"}, readout(4.5), Step{Kind::text, 0, 78, 2, 0, 0, "wrap"},
        readout(4.5), Step{Kind::text, 0, 1, 30, 0, 0, "ab"}, readout(-4.5)}},
      {"pixels written directly", {readout(5.5), Step{Kind::direct_write}, readout(5.5), readout(5.5)}},
      {"a new graphics start", {readout(6.5), Step{Kind::restart}, readout(6.5), readout(6.75)}},
      {"a readout that wraps", {readout(1e100), readout(1e100), Step{Kind::line, 0, 3, 32, 3, 40}, readout(1e100)}},
      // Runs of readouts with nothing looking in between: longer and shorter
      // ones, signs, a carry into a second whole digit, one too long for its
      // length to be plain, other text at the end of the row, and text over
      // the readout's own cells right after it.
      {"readouts in a row",
       {Step{Kind::readouts, 0, 0, 0, 0, 0, nullptr, {-0.0003, 0.0003, 0.0009, -2.5, 1.25}},
        Step{Kind::readouts, 0, 0, 0, 0, 0, nullptr, {9.9999994, 9.9999996, 3.0, -0.0, 0.0, 12345.5, 7.0}},
        Step{Kind::readouts, 0, 0, 0, 0, 0, nullptr, {-1.0, 5.0}}, Step{Kind::text, 0, 75, 2, 0, 0, "tail"},
        Step{Kind::readouts, 0, 3, 2, 0, 0, "zz", {-3.5, 3.5}}, Step{Kind::line, 0, 0, 20, 60, 25},
        Step{Kind::readouts, 0, 0, 0, 0, 0, nullptr, {0.5, -0.5, 0.25}}}},
      // A sweep's steps with nothing looking: drawings apart from the
      // readout's cells leave it waiting; a drawing that could meet them (a
      // line, a label, a pixel, by their corners) puts it in place first,
      // as a look right after it shows. Readouts of several whole digits,
      // and ones whose rounding carries into another digit.
      {"drawings between readouts with nothing looking",
       {unseen(readout(12.5)), unseen(Step{Kind::line, 0, 0, 250, 639, 250}),
        unseen(Step{Kind::label, 0, 335, 253, 0, 0, "12"}), unseen(readout(12.53)),
        Step{Kind::line, 0, 300, 100, 0, 20}, unseen(readout(99.9999996)), Step{Kind::label, 0, 40, 24, 0, 0, "x"},
        unseen(readout(-123.25)), Step{Kind::pixel, 0, 79, 31}, unseen(readout(99999.9999996)),
        Step{Kind::line, 0, 100, 0, 100, 40}, unseen(readout(-9999.9999994)),
        Step{Kind::label, 0, 100, 28, 0, 0, "far"}, unseen(readout(5)), unseen(Step{Kind::line, 0, 63, 0, 63, 15}),
        readout(999.9999995), unseen(readout(-0.25)), Step{Kind::line, 0, 639, 479, 0, 479}}},
      // Readouts of the same length as the one waiting, but at another
      // row or column, and back: each has cells of its own.
      {"readouts of one length at other places",
       {unseen(readout(1.5)), readout_at(2.5, 1, 3), unseen(readout_at(3.5, 2, 2)), readout(4.5),
        unseen(readout_at(-4.5, 1, 3)), unseen(readout_at(-5.5, 1, 3)), readout(6.5), unseen(readout_at(7.5, 72, 2)),
        unseen(readout_at(8.5, 73, 2)), readout_at(9.5, 72, 2)}},
  };
  for (const Case& c : cases) {
    const Played in_full = play(c.steps, Writer::every_cell, false);
    // The console's ways all count the same changes, waiting or not: a
    // display that presents on a change sees the same ones.
    const Played literal = play(c.steps, Writer::printf, false);
    for (const Writer writer : {Writer::printf, Writer::six_decimals}) {
      for (const bool may_wait : {false, true}) {
        const Played by_console = play(c.steps, writer, may_wait);
        const std::string way = std::string(writer == Writer::printf ? " by printf" : " by its own writer") +
                                (may_wait ? " (readouts waiting)" : "");
        for (std::size_t step = 0; step < c.steps.size(); ++step) {
          ASSERT_EQ(by_console.generations[step] - by_console.generations[0],
                    literal.generations[step] - literal.generations[0])
              << c.name << way << ", after step " << step + 1;
          if (c.steps[step].unseen) continue;
          ASSERT_TRUE(by_console.screens[step] == in_full.screens[step])
              << c.name << way << ", after step " << step + 1;
        }
      }
    }
  }
}

// A waiting readout leaves the cursor where its text ends, as printf's
// text would: the carries of rounding into another whole digit included.
TEST(GraphicsReadoutTest, AWaitingReadoutLeavesTheCursorAfterItsText) {
  platform::reset_pc();
  const platform::Display& display_before = platform::attached_display();
  platform::attach_display(not_reading_texts);
  start_graphics();
  for (const Writer writer : {Writer::printf, Writer::six_decimals}) {
    for (const double value :
         {0.0, -0.0, 9.9999994, 9.9999996, -9.9999996, 10.0, 99.9999994, 99.9999996, -99.99999951, 123.25, 999.9999996,
          -4321.5, 9999.9999996, 54321.0, 99999.9999994, 99999.9999996, -123456.5, 1234567.25}) {
      write_readout(writer, value);
      EXPECT_EQ(pc::wherex(), 1 + static_cast<int>(with_printf(value).size()))
          << value << (writer == Writer::printf ? " by printf" : " by its own writer");
    }
  }
  pc::closegraph();
  platform::attach_display(display_before);
}

// A display attached while a readout waits may read the graphics texts:
// from then on it is shown every readout's characters, as a display
// attached from the start is, also for a readout over the waiting one.
TEST(GraphicsReadoutTest, ADisplayAttachedWhileAReadoutWaitsReadsEveryReadoutsCharacters) {
  const platform::Display reading_texts = {"reading texts", opened, nothing, nullptr, nothing, nothing, nothing, true};
  const auto characters_shown = [&](bool attached_late) {
    platform::reset_pc();
    const platform::Display& display_before = platform::attached_display();
    platform::attach_display(attached_late ? not_reading_texts : reading_texts);
    start_graphics();
    std::vector<std::string> shown;
    for (const double value : {1.5, 2.5, -2.5, -3.5}) {
      write_readout(Writer::six_decimals, value);
      if (attached_late && value == 1.5) platform::attach_display(reading_texts);
      std::string row;
      for (const platform::WrittenGlyph& cell : platform::model_as_it_stands().graphics_texts.cells[1]) {
        row += cell.order != 0 ? static_cast<char>(cell.character) : ' ';
      }
      shown.push_back(row);
    }
    pc::closegraph();
    platform::attach_display(display_before);
    return shown;
  };
  EXPECT_EQ(characters_shown(true), characters_shown(false));
}

// In text mode the sweeps' writer of "%lf" is printf's: the cells keep
// their colours, and a text past column 80 wraps and scrolls.
TEST(GraphicsReadoutTest, InTextModeTheOwnWriterLeavesTheCellsPrintfLeaves) {
  struct Screen {
    std::vector<std::uint8_t> cells;
    int column, row;
    bool operator==(const Screen&) const = default;
  };
  const auto written = [](bool by_printf, int column, int row, double value) {
    platform::reset_pc();
    pc::textcolor(4);
    pc::textbackground(1);
    pc::clrscr();
    pc::textcolor(2);
    pc::gotoxy(column, row);
    if (by_printf) {
      pc::printf("%lf", value);
    } else {
      pc::print_six_decimals(value);
    }
    const auto* cells = reinterpret_cast<const std::uint8_t*>(platform::model_as_it_stands().cells);
    return Screen{std::vector<std::uint8_t>(cells, cells + sizeof platform::model_as_it_stands().cells), pc::wherex(),
                  pc::wherey()};
  };
  for (const auto& [column, row, value] :
       {std::tuple{1, 2, -0.25}, {10, 12, 12345.5}, {75, 25, -1.5e20}, {80, 3, 0.0}}) {
    EXPECT_TRUE(written(true, column, row, value) == written(false, column, row, value))
        << "at (" << column << ", " << row << "): " << value;
  }
}

// A readout's pixels that wait to be drawn are not drawn after a reset
// (nor after a new graphics start) has cleared the screen.
TEST(GraphicsReadoutTest, AResetClearsTheReadoutsWaitingPixels) {
  for (const bool restart : {false, true}) {
    platform::reset_pc();
    platform::put_graphics_text(1, 2, reinterpret_cast<const std::uint8_t*>("1.5"), 3);  // before any graphics
    platform::reset_pc();
    start_graphics();
    pc::gotoxy(1, 2);
    pc::printf("%lf", 2.5);
    if (restart) {
      pc::closegraph();
      start_graphics();
    } else {
      platform::reset_pc();
    }
    const std::uint8_t* pixels = &model().pixels[0][0];
    EXPECT_TRUE(std::all_of(pixels, pixels + sizeof model().pixels, [](std::uint8_t p) { return p == 0; }))
        << (restart ? "after a new graphics start" : "after a reset");
    pc::closegraph();
  }
}

}  // namespace
