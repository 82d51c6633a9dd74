// The title screen and the menu loop: layout, option reading, refusals, end.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/calculo_runner.h"
#include "tests/e2e/menu_screen.h"

namespace {

using e2e::kPastTitle;
using e2e::padded_row;

// Types keys at the title and the menu and compares the snapshots with the rows and refusals of
// menu_screen.h. The key strings here build on one another to reach three states: entered,
// derived, and entered again. They begin at the menu, so the tests put kPastTitle before them.
// Runs that should end normally finish with option 7, and the final snapshot must then be a
// cleared screen.
const std::string kEntered = "1\n1 2 3 4 5 6\n";
const std::string kDerived = kEntered + "2\n";
// Entering coefficients again drops the earlier derivative, so options 3, 4 and 5 are refused as
// if nothing had been derived.
const std::string kEnteredAgain = kDerived + kEntered;

// A failed ASSERT in here returns from this helper only, not from the calling test, so callers use
// it as their last step.
void expect_blank_grey_on_black(const e2e::Run& run) {
  const e2e::TextScreen screen = e2e::read_text(run, "final");
  ASSERT_TRUE(screen.ok());
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(screen.row(row), padded_row(1)) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(screen.background(column, row), 0) << column << "," << row;
      EXPECT_EQ(screen.foreground(column, row), 7) << column << "," << row;
    }
  }
  EXPECT_EQ(screen.cursor_column, 1);
  EXPECT_EQ(screen.cursor_row, 1);
}

TEST(TitleScreen, WhiteOnBlueWithCentredLinesUntilAKey) {
  const e2e::Run run = e2e::run_calculo("{snap title}x7\n");
  EXPECT_EQ(run.status, 0);
  const e2e::TextScreen screen = e2e::read_text(run, "title");
  ASSERT_TRUE(screen.ok());
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(screen.background(column, row), 1) << column << "," << row;
      ASSERT_EQ(screen.foreground(column, row), 15) << column << "," << row;
    }
  }
  EXPECT_EQ(screen.row(7), padded_row(30, "Cálculo Diferencial"));
  EXPECT_EQ(screen.row(25), padded_row(1, "Cargando..."));
  for (int row : {3, 11, 12, 15, 19, 23}) {
    // The row holds one element per cell, so positions and lengths count characters, accented ones
    // included, and not bytes.
    const std::u32string& cells = screen.rows[row - 1];
    const auto first = cells.find_first_not_of(U' ');
    ASSERT_NE(first, std::u32string::npos) << "row " << row;
    const auto length = cells.find_last_not_of(U' ') - first + 1;
    // The starting column, counted from 1, is half the free space rounded down. A text of 19 cells
    // starts at (80 - 19) / 2 = 30, the column where row 7 also has its title.
    EXPECT_EQ(static_cast<int>(first) + 1, static_cast<int>((80 - length) / 2)) << "row " << row;
  }
  // With row 7, row 25 and the six centred rows, this list completes the 25 rows of the screen.
  for (int row : {1, 2, 4, 5, 6, 8, 9, 10, 13, 14, 16, 17, 18, 20, 21, 22, 24}) {
    EXPECT_EQ(screen.row(row), padded_row(1)) << "row " << row;
  }
  expect_blank_grey_on_black(run);
}

TEST(MenuScreen, EveryCellAndTheBarColours) {
  // An extended key leaves the title whole: nothing of it reaches the option.
  const e2e::Run run = e2e::run_calculo("{f10}{snap menu}7\n");
  EXPECT_EQ(run.status, 0);
  const e2e::TextScreen screen = e2e::read_text(run, "menu");
  ASSERT_TRUE(screen.ok());
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.row(row), e2e::menu_row(row)) << "row " << row;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // The heading of row 6 is 27 cells wide with its blanks, so from column 25 it ends at 25 +
      // 27 - 1 = 51.
      const bool bar = row == 6 && column >= 25 && column <= 51;
      EXPECT_EQ(screen.background(column, row), bar ? 3 : 1) << column << "," << row;
      EXPECT_EQ(screen.foreground(column, row), bar ? 4 : 15) << column << "," << row;
    }
  }
  // The field follows the 8 cells of "OPCION: ", which start at column 25: 25 + 8 = 33.
  EXPECT_EQ(screen.cursor_column, 33);
  EXPECT_EQ(screen.cursor_row, 15);
}

TEST(MenuOption, RefusalsFollowWhatHasBeenEnteredAndDerived) {
  struct Case {
    const char* state;
    std::string keys;
    char option;
    std::string refusal;  // empty: the option runs
  };
  const Case cases[] = {
      {"nothing", "", '2', e2e::kRefusedNotEntered},
      {"nothing", "", '3', e2e::kRefusedNotDerived},
      {"nothing", "", '4', e2e::kRefusedNoDerivative},
      {"nothing", "", '5', e2e::kRefusedNotDerived},
      {"entered", kEntered, '2', ""},
      {"entered", kEntered, '3', e2e::kRefusedNotDerived},
      {"entered", kEntered, '4', e2e::kRefusedNoDerivative},
      {"entered", kEntered, '5', e2e::kRefusedNotDerived},
      {"derived", kDerived, '3', ""},
      {"derived", kDerived, '4', ""},
      {"derived", kDerived, '5', ""},
      {"entered again", kEnteredAgain, '3', e2e::kRefusedNotDerived},
      {"entered again", kEnteredAgain, '4', e2e::kRefusedNoDerivative},
      {"entered again", kEnteredAgain, '5', e2e::kRefusedNotDerived},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + ", option " + c.option);
    // The snapshot follows the option at once, before another key could clear a refusal.
    const std::string chosen = kPastTitle + c.keys + c.option + "\n{snap chosen}";
    if (c.refusal.empty()) {
      // Whatever the option goes on to do, it is not refused.
      const e2e::Run run = e2e::run_calculo(chosen);
      // The keys stop at the snapshot here, so the exit status is not checked.
      const e2e::TextScreen screen = e2e::read_text(run, "chosen");
      ASSERT_TRUE(screen.ok());
      // All three refusals begin with this word and appear on row 18.
      EXPECT_EQ(screen.row(18).find("Todavia"), std::string::npos) << screen.row(18);
      continue;
    }
    // The refusal waits for a key; an extended one is taken whole.
    const e2e::Run run = e2e::run_calculo(chosen + "{up}{snap next}7\n");
    EXPECT_EQ(run.status, 0);
    const e2e::TextScreen refused = e2e::read_text(run, "chosen");
    ASSERT_TRUE(refused.ok());
    EXPECT_EQ(refused.row(18), padded_row(10, c.refusal));
    // The digit typed must still stand in the option field while the refusal is shown.
    e2e::expect_menu_rows(refused, std::string(1, c.option));
    const e2e::TextScreen next = e2e::read_text(run, "next");
    ASSERT_TRUE(next.ok());
    e2e::expect_menu_waiting(next);
    EXPECT_EQ(next.row(18), padded_row(1));
  }
}

TEST(MenuOption, AnythingButOneToSevenIsAskedAgainSilently) {
  struct Case {
    const char* typed;
    bool refused;  // a 2 that stays pending is read next and refused
  };
  // After text that is no number, or a number such as 32768 that does not fit in 16 signed bits,
  // the rest of the line must not count: "abc 2" shows no refusal. A 0 or an 8 is a readable
  // number outside the menu, so in "0 2" the 2 is still read and, with nothing entered, refused.
  const Case cases[] = {
      {"0", false},       {"8", false},  {"-3", false},    {"100", false},    {"abc", false},
      {"-", false},       {"+", false},  {"32768", false}, {"-40000", false}, {"abc 2", false},
      {"99999 2", false}, {"x2", false}, {"0 2", true},    {"8 2", true},     {"2abc", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Only a refusal waits for a key, so k is added only then; elsewhere it would land in the
    // option field before the 7 and spoil it, as the x does in "x2".
    const e2e::Run run = e2e::run_calculo(kPastTitle + c.typed + "\n{snap again}" + (c.refused ? "k" : "") + "7\n");
    EXPECT_EQ(run.status, 0);
    const e2e::TextScreen screen = e2e::read_text(run, "again");
    ASSERT_TRUE(screen.ok());
    if (c.refused) {
      EXPECT_EQ(screen.row(18), padded_row(10, e2e::kRefusedNotEntered));
    } else {
      e2e::expect_menu_waiting(screen);
      EXPECT_EQ(screen.row(18), padded_row(1));
    }
  }
}

TEST(MenuOption, SevenEndsFromEveryState) {
  // Option 7 needs neither coefficients nor a derivative, so it must end the program with the same
  // cleared screen in all four states.
  for (const std::string& keys : {std::string(), kEntered, kDerived, kEnteredAgain}) {
    SCOPED_TRACE(keys);
    const e2e::Run run = e2e::run_calculo(kPastTitle + keys + "7\n");
    EXPECT_EQ(run.status, 0);
    expect_blank_grey_on_black(run);
  }
}

}  // namespace
