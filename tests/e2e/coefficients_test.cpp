// Coefficient entry at the prompts of rows 16 to 21, and option 2.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/calculo_runner.h"
#include "tests/e2e/menu_screen.h"

namespace {

using e2e::padded_row;

// Entry k is the prompt of coefficient k, a to f, on row 16 + k. Each is 12 characters long with
// its last space, so a prompt drawn from column 10 leaves the cursor at column 22.
const char* const kPrompts[6] = {
    "Ingrese a?: ", "Ingrese b?: ", "Ingrese c?: ", "Ingrese d?: ", "Ingrese e?: ", "Ingrese f?: "};

// What the menu shows for the coefficients 1 2 3 4 5 6, trailing space included; the third power
// is drawn as ⁿ.
const std::string kFunctionOneToSix = "Su funcion es: Y = 1.00Xexp5 + 2.00Xexp4 + 3.00Xⁿ + 4.00X² + 5.00X + 6.00 ";
// The same function derived: 5 × 1, 4 × 2, 3 × 3, 2 × 4 and 5 give 5, 8, 9, 8, 5, and the constant
// 6 drops out.
const std::string kDerivativeOneToSix = "La derivada es: Y' = 5.00Xexp4 + 8.00Xⁿ + 9.00X² + 8.00X + 5.00 ";

TEST(CoefficientEntry, NumbersPendingOnTheFirstLineFillTheLaterPrompts) {
  // Five numbers answer a to e on one line, so the snapshot sixth is taken while f still waits; -1
  // then completes the entry.
  const e2e::Run run = e2e::run_calculo(e2e::kPastTitle + "1\n1 -2 0 3.5 0\n{snap sixth}-1\n{snap menu}7\n");
  EXPECT_EQ(run.status, 0);
  const e2e::TextScreen sixth = e2e::read_text(run, "sixth");
  ASSERT_TRUE(sixth.ok());
  e2e::expect_menu_rows(sixth, "1");
  EXPECT_EQ(sixth.row(16), padded_row(10, "Ingrese a?: 1 -2 0 3.5 0"));
  for (int k = 1; k < 6; ++k) EXPECT_EQ(sixth.row(16 + k), padded_row(10, kPrompts[k])) << k;
  EXPECT_EQ(sixth.cursor_column, 22);
  EXPECT_EQ(sixth.cursor_row, 21);
  const e2e::TextScreen menu = e2e::read_text(run, "menu");
  ASSERT_TRUE(menu.ok());
  EXPECT_EQ(menu.row(22), padded_row(1, "Su funcion es: Y = 1.00Xexp5 - 2.00Xexp4 + 3.50X² - 1.00 "));
  e2e::expect_menu_waiting(menu);
}

TEST(CoefficientEntry, EnteringAgainDiscardsTheDerivative) {
  // The same six numbers go in both times, so a derivative kept from the first entry would still
  // look right. Only the blank row 24 and the refusal of option 4 tell that it was dropped.
  const std::string entry = "1\n1\n2\n3\n4\n5\n6\n";
  const e2e::Run run = e2e::run_calculo(e2e::kPastTitle + entry + "2\n{snap derived}" + entry +
                                        "{snap again}4\n{snap refused}k2\n{snap derived_again}7\n");
  EXPECT_EQ(run.status, 0);
  const e2e::TextScreen derived = e2e::read_text(run, "derived");
  const e2e::TextScreen again = e2e::read_text(run, "again");
  const e2e::TextScreen refused = e2e::read_text(run, "refused");
  const e2e::TextScreen derived_again = e2e::read_text(run, "derived_again");
  ASSERT_TRUE(derived.ok() && again.ok() && refused.ok() && derived_again.ok());
  EXPECT_EQ(derived.row(24), padded_row(1, kDerivativeOneToSix));
  EXPECT_EQ(again.row(22), padded_row(1, kFunctionOneToSix));
  EXPECT_EQ(again.row(24), padded_row(1));
  EXPECT_EQ(refused.row(18), padded_row(10, e2e::kRefusedNoDerivative));
  EXPECT_EQ(derived_again.row(24), padded_row(1, kDerivativeOneToSix));
}

// A rejected reading wipes its echo, throws away the rest of its line and asks
// for the same coefficient at the same place; the others keep their values.
TEST(CoefficientEntry, BadReadingsAreAskedAgainAtTheSamePlace) {
  struct Case {
    int prompt;  // 0 for a ... 5 for f
    std::string typed;
  };
  // A value is also refused when its derivative coefficient overflows: 6.9e37 is a float, but 5 ×
  // 6.9e37 = 3.45e38 is above the largest float, about 3.4028e38. f has no such factor, so only
  // its own size counts.
  const Case cases[] = {
      {0, "x"},
      {0, "-"},
      {0, "."},
      {0, "e5 1 2 3 4 5 6"},
      {1, "+"},
      {5, "abc"},
      {0, "1e39"},  // beyond the float range
      {3, "-1e39"},
      {5, "3.5e38"},
      {0, "6.9e37 1 2 3 4 5 6"},            // 5a would not be a float
      {1, "-8.6e37"},                       // 4b
      {2, "1.14e38"},                       // 3c
      {3, "1.71e38"},                       // 2d
      {2, std::string(70, 'x')},            // wraps onto the next row
      {5, std::string(100, '7') + "e300"},  // wraps onto row 22
      {4, "\n\nq"},                         // Enter alone moves down before the bad text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.prompt) + ": " + c.typed);
    std::string keys = e2e::kPastTitle + "1\n";
    // Prompt k is answered with k + 1, before and after the bad text, so each case must end with 1
    // to 6. For prompt 3 the keys are 1, 2, 3, the bad text, then 4, 5, 6.
    for (int k = 0; k < c.prompt; ++k) keys += std::to_string(k + 1) + "\n";
    keys += c.typed + "\n{snap again}";
    for (int k = c.prompt; k < 6; ++k) keys += std::to_string(k + 1) + "\n";
    const e2e::Run run = e2e::run_calculo(keys + "{snap entered}2\n{snap derived}7\n");
    EXPECT_EQ(run.status, 0);
    const e2e::TextScreen again = e2e::read_text(run, "again");
    ASSERT_TRUE(again.ok());
    e2e::expect_menu_rows(again, "1");
    for (int k = 0; k < c.prompt; ++k) {
      EXPECT_EQ(again.row(16 + k), padded_row(10, kPrompts[k] + std::to_string(k + 1))) << k;
    }
    EXPECT_EQ(again.row(16 + c.prompt), padded_row(10, kPrompts[c.prompt]));
    // Blank down to row 25, which also covers the part of a long text that wrapped: 70 characters
    // from column 22 pass column 80.
    for (int row = 17 + c.prompt; row <= 25; ++row) EXPECT_EQ(again.row(row), padded_row(1)) << "row " << row;
    EXPECT_EQ(again.cursor_column, 22);
    EXPECT_EQ(again.cursor_row, 16 + c.prompt);
    const e2e::TextScreen entered = e2e::read_text(run, "entered");
    const e2e::TextScreen derived = e2e::read_text(run, "derived");
    ASSERT_TRUE(entered.ok() && derived.ok());
    EXPECT_EQ(entered.row(22), padded_row(1, kFunctionOneToSix));
    EXPECT_EQ(derived.row(24), padded_row(1, kDerivativeOneToSix));
  }
}

TEST(CoefficientEntry, BadTextPendingFromAnEarlierPromptIsThrownAway) {
  const e2e::Run run = e2e::run_calculo(e2e::kPastTitle + "1\n1 2 x 9\n{snap third}3\n4\n5\n6\n{snap menu}7\n");
  EXPECT_EQ(run.status, 0);
  const e2e::TextScreen third = e2e::read_text(run, "third");
  ASSERT_TRUE(third.ok());
  // The bad x was echoed on row 16 with the rest of its line, so it stays there while c is asked
  // on its own row. Had the 9 survived, c would have taken it in place of 3.
  EXPECT_EQ(third.row(16), padded_row(10, "Ingrese a?: 1 2 x 9"));
  EXPECT_EQ(third.row(17), padded_row(10, kPrompts[1]));
  EXPECT_EQ(third.row(18), padded_row(10, kPrompts[2]));
  EXPECT_EQ(third.cursor_column, 22);
  EXPECT_EQ(third.cursor_row, 18);
  const e2e::TextScreen menu = e2e::read_text(run, "menu");
  ASSERT_TRUE(menu.ok());
  EXPECT_EQ(menu.row(22), padded_row(1, kFunctionOneToSix));
}

TEST(CoefficientEntry, TheLargestCoefficientsWithAFloatDerivativeAreTaken) {
  // 5 × 6.8e37, 4 × 8.5e37 and 2 × 1.7e38 come to 3.4e38, just under the largest float; 3 ×
  // 1.13e38 is 3.39e38.
  const e2e::Run run =
      e2e::run_calculo(e2e::kPastTitle + "1\n6.8e37 -8.5e37 1.13e38 -1.7e38 3.4e38 -3.4e38\n2\n{snap derived}7\n");
  EXPECT_EQ(run.status, 0);
  const e2e::TextScreen derived = e2e::read_text(run, "derived");
  ASSERT_TRUE(derived.ok());
  e2e::expect_menu_rows(derived);
  std::string lines;
  for (int row = 22; row <= 25; ++row) lines += derived.row(row);
  // The long derivative line scrolls the screen up; the menu is drawn after it.
  EXPECT_EQ(lines.substr(0, 21), "La derivada es: Y' = ");
  const std::string largest = "339999995214436424907732413799364296704.00";
  // 21 is the length of the prefix checked above, so the first term must follow it at once.
  EXPECT_EQ(lines.find(largest + "Xexp4 - " + largest + "Xⁿ + "), 21u) << lines;
  EXPECT_EQ(lines.find("inf"), std::string::npos) << lines;
}

}  // namespace
