// The graph views through the menu: what each drawing shows at its closing
// wait, the key that cuts the annotation sweeps short, and a graphics start
// that fails.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/calculo_runner.h"
#include "tests/e2e/menu_screen.h"

namespace {

using e2e::kPastTitle;
using e2e::padded_row;

// Coefficients a to f, each on its line, then derived.
std::string derived(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                    const std::string& e, const std::string& f) {
  return kPastTitle + "1\n" + a + "\n" + b + "\n" + c + "\n" + d + "\n" + e + "\n" + f + "\n2\n";
}
const std::string kCubic = derived("0", "0", "1", "0", "-3", "0");     // x^3 - 3x
const std::string kParabola = derived("0", "0", "0", "1", "0", "-4");  // x^2 - 4

constexpr int kBlue = 1, kRed = 4, kLightCyan = 11, kLightRed = 12, kYellow = 14, kWhite = 15;

// Columns of a row that show the colour.
std::string columns_of(const e2e::PixelScreen& screen, int row, int color) {
  std::string columns;
  for (int x = 0; x < 640; ++x) {
    if (screen.at(x, row) == color) columns += std::to_string(x) + " ";
  }
  return columns;
}

// x^3 - 3x at scale 50: f' = 3x^2 - 3 and f'' = 6x.
TEST(CombinedGraph, CubicMarkersCurveColoursAndPanelBounds) {
  const e2e::Run run = e2e::run_calculo(kCubic + "5\n50\n{snap view}k7\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  const e2e::PixelScreen screen = e2e::read_pixels(run, "view");
  ASSERT_TRUE(screen.ok());

  // In the gap between the panels only the markers show: blue within about
  // 0.013 of x = +-1, red within about 0.033 of x = 0, red over blue.
  EXPECT_EQ(columns_of(screen, 240, kBlue), "269 270 369 370 ");
  EXPECT_EQ(columns_of(screen, 240, kRed), "318 319 320 321 ");
  for (int color : {kLightCyan, kLightRed, kYellow, kWhite}) {
    EXPECT_EQ(screen.count(0, 236, 639, 245, color), 0) << color;
  }

  // Each column's curve colour: the function white where f' > 0, yellow
  // elsewhere; the derivative light cyan where f' > 0, light red elsewhere.
  struct Check {
    int column, top, bottom;  // rows of the panel searched
    int color, other;
  };
  const Check checks[] = {
      {245, 12, 229, kWhite, kYellow},         // x = -1.5
      {295, 12, 229, kYellow, kWhite},         // x = -0.5
      {345, 12, 229, kYellow, kWhite},         // x = 0.5
      {395, 12, 229, kWhite, kYellow},         // x = 1.5
      {220, 12, 229, kWhite, kYellow},         // x = -2, the left half's last drawn stretch
      {260, 250, 469, kLightCyan, kLightRed},  // x = -1.2
      {280, 250, 469, kLightRed, kLightCyan},  // x = -0.8
      {345, 250, 479, kLightRed, kLightCyan},  // x = 0.5
      {380, 250, 479, kLightCyan, kLightRed},  // x = 1.2
  };
  for (const Check& check : checks) {
    EXPECT_GT(screen.count(check.column, check.top, check.column, check.bottom, check.color), 0) << check.column;
    EXPECT_EQ(screen.count(check.column, check.top, check.column, check.bottom, check.other), 0) << check.column;
  }
  // The function's left half ends at about x = -2.02, where it falls below
  // row 230; the derivative is left out beyond |x| ~ 1.31, above row 250.
  EXPECT_EQ(screen.count(0, 32, 215, 479, kWhite) + screen.count(0, 32, 215, 479, kYellow), 0);
  for (int color : {kLightCyan, kLightRed}) {
    EXPECT_EQ(screen.count(170, 250, 252, 479, color), 0) << color;
    EXPECT_EQ(screen.count(388, 250, 469, 479, color), 0) << color;
  }
}

// f(x) = x^3 - 3x at scale 50: the axes are drawn again over the red lines
// at the critical points (rows 150 and 349), which start at column 20.
TEST(FunctionGraph, AxesCoverTheCriticalLines) {
  const e2e::Run run = e2e::run_calculo(kCubic + "3\n50\n{snap view}k7\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  const e2e::PixelScreen screen = e2e::read_pixels(run, "view");
  ASSERT_TRUE(screen.ok());
  for (int row : {150, 349}) {
    EXPECT_EQ(screen.at(320, row), 8) << row;
    EXPECT_EQ(screen.at(20, row), kRed) << row;
    EXPECT_EQ(screen.count(0, row, 19, row, kRed), 0) << row;
    EXPECT_EQ(screen.at(639, row), kRed) << row;
  }
  EXPECT_GT(screen.count(0, 32, 639, 460, kBlue), 0);  // tangents at 0 and +-1.73
}

// x^2 - 4 has its crossings at +-2 and its critical point at 0; a key typed
// at the 100th poll of the first sweep (x = 0.06) comes before all of them.
// The sweeps end, the key is read and dropped once, the legends and the
// curve are drawn in full, and the closing waits for another key. An
// extended key leaves its second code, and two keys the second: the closing
// then returns at once and the snapshot finds the menu.
TEST(GraphViews, KeyDuringTheFirstSweepEndsEverySweepAndIsDiscardedOnce) {
  struct Case {
    const char* option;
    const char* keys;  // typed at the 100th poll
    bool closing_waits;
  };
  const Case cases[] = {
      {"3", "", true},  // no key: the annotations are drawn
      {"3", "k", true}, {"3", "{f1}", false}, {"4", "k", true}, {"5", "k", true}, {"5", "kk", false},
  };
  for (const Case& c : cases) {
    const std::string abort = *c.keys ? std::string("{poll 100}") + c.keys : "";
    const e2e::Run run = e2e::run_calculo(kParabola + c.option + "\n50\n" + abort + "{snap after}" +
                                          (c.closing_waits ? "q" : "") + "7\n");
    EXPECT_EQ(run.status, 0) << c.option << c.keys << run.errors;
    const e2e::PixelScreen screen = e2e::read_pixels(run, "after");
    EXPECT_EQ(screen.ok(), c.closing_waits) << c.option << c.keys;
    if (!c.closing_waits) {
      EXPECT_TRUE(e2e::read_text(run, "after").ok());
      continue;
    }
    if (std::string(c.option) == "3") {
      const bool annotated = !*c.keys;
      EXPECT_EQ(screen.count(0, 32, 639, 470, kBlue) > 0, annotated) << c.keys;  // tangents
      EXPECT_EQ(screen.count(0, 32, 639, 460, kRed) > 0, annotated) << c.keys;   // critical lines
      EXPECT_EQ(screen.at(630, 474), kBlue) << c.keys;                           // both legends
      EXPECT_EQ(screen.at(630, 463), kRed) << c.keys;
    }
    // Both halves of the curve, out to x = -2.2 and 2.2; in the combined
    // view the function falls, yellow, left of the Y axis.
    const bool combined = std::string(c.option) == "5";
    if (combined) {
      EXPECT_EQ(screen.count(0, 240, 639, 240, kBlue), 0);
    }
    const int bottom = combined ? 229 : 479;
    EXPECT_GT(screen.count(210, 32, 240, bottom, combined ? kYellow : kWhite), 0) << c.option << c.keys;
    EXPECT_GT(screen.count(400, 32, 430, bottom, kWhite), 0) << c.option << c.keys;
  }
}

// A key that arrives while a tangent or critical line is being drawn ends
// that line at its next segment. x^3 - 3x crosses at x = 0 at the first step,
// whose tangent (slope -3) is cut after three segments of its right part;
// (x + 3)^2 + 1 is flat at the critical stage's first step, x = -3, whose red
// line on row 200 is cut a few segments from column 20 (about 10,000 polls
// of the crossing stage come before it).
TEST(FunctionGraph, KeyEndsTheLineBeingDrawn) {
  struct Case {
    std::string coefficients;
    int poll, color;
    int top, bottom;               // rows searched
    int drawn_from, drawn_to;      // columns where the line shows
    int missing_from, missing_to;  // columns where it would have gone on
  };
  const Case cases[] = {
      {kCubic, 5, kBlue, 32, 470, 321, 370, 0, 319},
      {derived("0", "0", "0", "1", "6", "10"), 10005, kRed, 195, 200, 20, 60, 400, 639},
  };
  for (const Case& c : cases) {
    const std::string poll = "{poll " + std::to_string(c.poll) + "}";
    const e2e::Run run = e2e::run_calculo(c.coefficients + "3\n50\n" + poll + "k{snap view}q7\n");
    EXPECT_EQ(run.status, 0) << c.poll << run.errors;
    const e2e::PixelScreen screen = e2e::read_pixels(run, "view");
    ASSERT_TRUE(screen.ok()) << c.poll;
    EXPECT_GT(screen.count(c.drawn_from, c.top, c.drawn_to, c.bottom, c.color), 0) << c.poll;
    EXPECT_EQ(screen.count(c.missing_from, c.top, c.missing_to, c.bottom, c.color), 0) << c.poll;
  }
}

TEST(GraphViews, ScaleIsAskedAgainAtTheSamePlace) {
  const e2e::Run run = e2e::run_calculo(kCubic + "3\n0\n{snap refused}50\n{snap view}k7\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  const e2e::TextScreen refused = e2e::read_text(run, "refused");
  ASSERT_TRUE(refused.ok());
  EXPECT_EQ(refused.row(18), padded_row(10, "Ingrese la escala(%): "));
  EXPECT_EQ(refused.row(19), padded_row(1));
  EXPECT_EQ(refused.cursor_column, 32);
  EXPECT_EQ(refused.cursor_row, 18);
  EXPECT_TRUE(e2e::read_pixels(run, "view").ok());
}

TEST(InformationGraphics, DrawnAfterTheKeyGOfTheInformationPage) {
  const e2e::Run run = e2e::run_calculo(kPastTitle + "6\ng{snap view}k7\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  const e2e::PixelScreen screen = e2e::read_pixels(run, "view");
  ASSERT_TRUE(screen.ok());
  EXPECT_EQ(screen.count(53, 217, 310, 217, kRed), 258);
  EXPECT_EQ(screen.count(320, 281, 460, 281, kRed), 141);
  EXPECT_EQ(screen.at(299, 245), 6);                  // the brown circle
  EXPECT_EQ(screen.count(0, 16, 80, 31, kWhite), 0);  // no readout: no sweep
}

// The graphics start fails: the message on the line below the prompt, and
// the program ends with status 1 without waiting.
TEST(GraphViews, FailedGraphicsStartEndsTheProgramWithItsMessage) {
  const std::string message = " Error en modo grafico: ";
  for (const char* option : {"3", "4", "5"}) {
    const e2e::Run run = e2e::run_calculo(kCubic + option + "\n50\n", {{"CALCULO_GRAPHICS", "off"}});
    EXPECT_EQ(run.status, 1) << option << run.errors;
    const e2e::TextScreen screen = e2e::read_text(run, "final");
    ASSERT_TRUE(screen.ok());
    EXPECT_EQ(screen.row(18), padded_row(10, "Ingrese la escala(%): 50")) << option;
    EXPECT_EQ(screen.text(1, 19, static_cast<int>(message.size())), message) << option;
    EXPECT_NE(screen.text(25, 19, 1), " ") << option;  // the surface's message follows
  }
  const e2e::Run run = e2e::run_calculo(kPastTitle + "6\nG", {{"CALCULO_GRAPHICS", "off"}});
  EXPECT_EQ(run.status, 1) << run.errors;
  const e2e::TextScreen screen = e2e::read_text(run, "final");
  ASSERT_TRUE(screen.ok());
  bool shown = false;  // printed where the page left the cursor
  for (int row = 1; row <= 25; ++row) {
    shown = shown || screen.row(row).find("Error en modo grafico: ") != std::string::npos;
  }
  EXPECT_TRUE(shown);
}

}  // namespace
