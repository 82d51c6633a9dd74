// The function line on row 22 and the derivative line on row 24.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/calculo_runner.h"
#include "tests/e2e/menu_screen.h"

namespace {

using e2e::padded_row;

// Zero coefficients drop out of the line. The X^5 term carries a bare sign and shows no plus,
// while any later term has its sign set apart by a blank even when it comes first, as in "+
// 2.00Xⁿ". The cube is written ⁿ.
TEST(FormulaLines, TermsSignsAndTheLoneZero) {
  struct Case {
    const char* coefficients;
    const char* function_line;
    const char* derivative_line;
  };
  // In the first case 1, -2 and 3.5 give 5.00Xexp4, -8.00Xⁿ and 7.00X, and the constant vanishes.
  // A term is dropped for being zero, not for printing as zero: 0.004 still shows as 0.00, whereas
  // -0 counts as zero.
  const Case cases[] = {
      {"1 -2 0 3.5 0 -1", "Su funcion es: Y = 1.00Xexp5 - 2.00Xexp4 + 3.50X² - 1.00 ",
       "La derivada es: Y' = 5.00Xexp4 - 8.00Xⁿ + 7.00X "},
      {"0 0 2 0 0 0", "Su funcion es: Y = + 2.00Xⁿ ", "La derivada es: Y' = + 6.00X² "},
      {"0 0 0 0 0 5", "Su funcion es: Y = + 5.00 ", "La derivada es: Y' = 0"},
      {"0 0 0 0 0 0", "Su funcion es: Y = 0", "La derivada es: Y' = 0"},
      {"-0 -0 -0 -0 -0 -0", "Su funcion es: Y = 0", "La derivada es: Y' = 0"},
      {"-1.5 0 0 0 0 0", "Su funcion es: Y = -1.50Xexp5 ", "La derivada es: Y' = -7.50Xexp4 "},
      {"0 0 0 0 0.004 0", "Su funcion es: Y = + 0.00X ", "La derivada es: Y' = + 0.00 "},
      {"0 0 0 0 -0.004 0", "Su funcion es: Y = - 0.00X ", "La derivada es: Y' = - 0.00 "},
      {"0 -1 0 0 0 0", "Su funcion es: Y = - 1.00Xexp4 ", "La derivada es: Y' = - 4.00Xⁿ "},
      {"-1 1 -1 1 -1 1", "Su funcion es: Y = -1.00Xexp5 + 1.00Xexp4 - 1.00Xⁿ + 1.00X² - 1.00X + 1.00 ",
       "La derivada es: Y' = -5.00Xexp4 + 4.00Xⁿ - 3.00X² + 2.00X - 1.00 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coefficients);
    // One run gives both states: the first snapshot is taken after the coefficients are entered,
    // the second after option 2.
    const e2e::Run run =
        e2e::run_calculo(e2e::kPastTitle + "1\n" + c.coefficients + "\n{snap entered}2\n{snap derived}7\n");
    EXPECT_EQ(run.status, 0);
    const e2e::TextScreen entered = e2e::read_text(run, "entered");
    const e2e::TextScreen derived = e2e::read_text(run, "derived");
    ASSERT_TRUE(entered.ok() && derived.ok());
    EXPECT_EQ(entered.row(22), padded_row(1, c.function_line));
    // Row 24 has to stay blank until option 2 is chosen; entering coefficients alone shows no
    // derivative.
    EXPECT_EQ(entered.row(24), padded_row(1));
    EXPECT_EQ(derived.row(22), padded_row(1, c.function_line));
    EXPECT_EQ(derived.row(23), padded_row(1));
    EXPECT_EQ(derived.row(24), padded_row(1, c.derivative_line));
    e2e::expect_menu_waiting(derived);
  }
}

TEST(FormulaLines, NoneBeforeTheFirstEntry) {
  const e2e::Run run = e2e::run_calculo(e2e::kPastTitle + "{snap menu}7\n");
  const e2e::TextScreen screen = e2e::read_text(run, "menu");
  ASSERT_TRUE(screen.ok());
  for (int row = 22; row <= 25; ++row) EXPECT_EQ(screen.row(row), padded_row(1)) << "row " << row;
}

TEST(FormulaLines, ALongLineGoesOnOnTheNextRow) {
  const e2e::Run run = e2e::run_calculo(e2e::kPastTitle + "1\n" + "-1e8 1e8 -1e8 1e8 -1e8 1e8" + "\n{snap entered}7\n");
  const e2e::TextScreen screen = e2e::read_text(run, "entered");
  ASSERT_TRUE(screen.ok());
  const std::string line =
      "Su funcion es: Y = -100000000.00Xexp5 + 100000000.00Xexp4 - 100000000.00Xⁿ + 100000000.00X² "
      "- 100000000.00X + 100000000.00 ";
  // Joining the rows without a separator checks that row 22 is filled to its end. The break falls
  // inside the X² term, so padding there would shift the rest and fail the comparison.
  const std::string rows = screen.row(22) + screen.row(23);
  EXPECT_EQ(rows.substr(0, line.size()), line);
  // After the text only blanks may follow, up to the end of row 23.
  EXPECT_EQ(rows.find_first_not_of(' ', line.size()), std::string::npos) << rows;
  e2e::expect_menu_waiting(screen);
}

}  // namespace
