// The text console: colours, wrapping, scrolling, line input.
#include "platform/pc/console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"

namespace {

using platform::model;

// Each test starts from a reset PC and a cleared screen in foreground 15 on background 1. Keys are
// queued first and the console call under test then takes them.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::reset_pc();
    pc::textcolor(15);
    pc::textbackground(1);
    // Clearing comes after the colours are set, so that the blank cells take them. The tests that
    // expect 15 on 1 under printf and echoed text depend on this order.
    pc::clrscr();
  }
  // Column and row count from 1 in the order gotoxy takes them, while the model counts from 0 with
  // the row first: cell(10, 3) is cells[2][9].
  static const platform::TextCell& cell(int column, int row) { return model().cells[row - 1][column - 1]; }
  // A line feed in the text becomes key 13, Enter, which ends a typed line.
  static void type(const std::string& keys) {
    for (char key : keys) platform::push_key(key == '\n' ? 13 : static_cast<unsigned char>(key));
  }
  // The text holds code page 437 bytes and keeps trailing blanks, so expected texts must include
  // them. The column plus the length must not exceed 81.
  static std::string row_text(int row, int column = 1, int length = 80) {
    std::string text;
    for (int c = column; c < column + length; ++c) text += static_cast<char>(cell(c, row).character);
    return text;
  }
};

TEST_F(ConsoleTest, CprintfTakesColoursInForceAndItsLineFeedKeepsTheColumn) {
  pc::textcolor(4);
  pc::textbackground(11);  // shows as cyan
  pc::gotoxy(10, 3);
  // "ab" fills columns 10 and 11, and the line feed moves down only, so "cd" takes 12 and 13 of
  // row 4 and the cursor ends at 14.
  pc::cprintf("ab\ncd");
  EXPECT_EQ(cell(10, 3).character, 'a');
  EXPECT_EQ(cell(10, 3).foreground, 4);
  EXPECT_EQ(cell(10, 3).background, 3);
  EXPECT_EQ(cell(12, 4).character, 'c');  // column kept after the line feed
  EXPECT_EQ(cell(12, 4).background, 3);
  EXPECT_EQ(model().cursor_column, 14);
  EXPECT_EQ(model().cursor_row, 4);
}

TEST_F(ConsoleTest, PrintfKeepsCellColoursAndItsLineFeedGoesToColumnOne) {
  pc::textcolor(4);
  pc::textbackground(3);
  pc::gotoxy(10, 3);
  // The colours just set must not show: printf leaves each cell the 15 on 1 it had. After the line
  // feed "cd" fills columns 1 and 2, so the cursor ends at 3.
  pc::printf("ab\ncd");
  EXPECT_EQ(cell(10, 3).foreground, 15);
  EXPECT_EQ(cell(10, 3).background, 1);
  EXPECT_EQ(cell(1, 4).character, 'c');
  EXPECT_EQ(model().cursor_column, 3);
}

TEST_F(ConsoleTest, WritingColumnEightyWrapsAndRowTwentyFiveScrolls) {
  pc::gotoxy(79, 1);
  pc::printf("xyz");
  EXPECT_EQ(cell(80, 1).character, 'y');
  EXPECT_EQ(cell(1, 2).character, 'z');
  // Row 25 is written before row 24 to show that text alone there does not scroll. Only the line
  // feed from row 25 does.
  pc::gotoxy(1, 25);
  pc::printf("last");
  pc::gotoxy(1, 24);
  pc::printf("before");
  pc::gotoxy(1, 25);
  pc::cprintf("\n");  // below row 25: everything moves up one row
  EXPECT_EQ(row_text(24, 1, 4), "last");
  EXPECT_EQ(row_text(23, 1, 6), "before");
  EXPECT_EQ(row_text(25, 1, 4), "    ");
  EXPECT_EQ(model().cursor_row, 25);
}

TEST_F(ConsoleTest, TextIsStoredAsCodePage437) {
  pc::gotoxy(1, 1);
  // Each character takes one cell however many UTF-8 bytes it has, so the ó is in column 6 and the
  // ² in column 10. A count by bytes would shift everything after the first accent.
  pc::printf("función X² Xⁿ ñé€");
  EXPECT_EQ(cell(6, 1).character, 0xA2);
  EXPECT_EQ(cell(10, 1).character, 0xFD);
  EXPECT_EQ(cell(13, 1).character, 0xFC);
  EXPECT_EQ(cell(15, 1).character, 0xA4);
  EXPECT_EQ(cell(16, 1).character, 0x82);
  EXPECT_EQ(cell(17, 1).character, '?');  // no euro sign in code page 437
}

TEST_F(ConsoleTest, ScanfEchoesTheLineAndLeavesTheRestPending) {
  pc::gotoxy(22, 16);
  type("1 -2.5 3e2 x\n");
  float value = 0;
  ASSERT_EQ(pc::scanf("%f", &value), 1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(row_text(16, 22, 12), "1 -2.5 3e2 x");
  EXPECT_EQ(cell(22, 16).foreground, 15);  // echo keeps the cells' colours
  EXPECT_EQ(model().cursor_column, 1);     // Enter went to the next row
  EXPECT_EQ(model().cursor_row, 17);
  // No more keys are queued, so this number must come from what is left of the line typed before.
  ASSERT_EQ(pc::scanf("%f", &value), 1);
  EXPECT_EQ(value, -2.5f);
  ASSERT_EQ(pc::scanf("%f", &value), 1);
  EXPECT_EQ(value, 300.0f);
  EXPECT_EQ(pc::scanf("%f", &value), 0);  // 'x' is no number and stays pending
  EXPECT_EQ(pc::scanf("%f", &value), 0);
  // The x would otherwise stay in front of the new line and make the next read fail as well.
  pc::discard_pending_input();
  type("0.1\n");
  ASSERT_EQ(pc::scanf("%f", &value), 1);
  EXPECT_EQ(value, 0.1f);
}

// Where "%f" stops: what it takes of a typed line, and what the command
// line's coefficients must be whole.
TEST(ScanfReal, TakesSignDigitsPointAndAnExponentOnlyWithItsDigits) {
  // The count is how many characters from the start form the number, 0 if there is none. An
  // exponent counts only with a digit: "1e+" gives 1, leaving "e+" unread.
  const struct {
    const char* text;
    std::size_t taken;
  } cases[] = {
      {"12.5x", 4}, {"-.5", 3}, {"+5.", 3}, {"1e5", 3}, {"2E-3,", 4}, {"1e", 1}, {"1e+", 1},  {"1.2.3", 3},
      {"7 8", 1},   {".", 0},   {"+", 0},   {"-e5", 0}, {"", 0},      {"x1", 0}, {"1e-x", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::scanf_real_length(c.text), c.taken) << '"' << c.text << '"';
}

TEST_F(ConsoleTest, BackspaceRemovesTheLastTypedCharacterFromLineAndScreen) {
  pc::gotoxy(33, 15);
  type("12");
  platform::push_key(8);
  type("5\n");
  std::int16_t option = 0;
  ASSERT_EQ(pc::scanf("%d", &option), 1);
  EXPECT_EQ(option, 15);
  // The 5 must land where the 2 was. Had the cursor not stepped back, the cells would not read
  // "15" and a blank.
  EXPECT_EQ(row_text(15, 33, 3), "15 ");
}

TEST_F(ConsoleTest, IntegersBeyondSixteenBitsAreFlagged) {
  struct Case {
    const char* line;
    std::int16_t value;
    bool out_of_range;
  };
  // Values out of range are held at the nearest limit, so 32768 reads as 32767. The call still
  // returns 1, and only the flag tells it from a typed 32767.
  const Case cases[] = {{"32767\n", 32767, false},  {"-32768\n", -32768, false},       {"32768\n", 32767, true},
                        {"-32769\n", -32768, true}, {"99999999999999\n", 32767, true}, {"+7\n", 7, false}};
  for (const Case& c : cases) {
    pc::discard_pending_input();
    type(c.line);
    std::int16_t value = 0;
    ASSERT_EQ(pc::scanf("%d", &value), 1) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
    EXPECT_EQ(pc::scanf_out_of_range(), c.out_of_range) << c.line;
  }
  pc::discard_pending_input();
  type("-\n");
  std::int16_t value = 5;
  EXPECT_EQ(pc::scanf("%d", &value), 0);  // a lone sign is no number
  EXPECT_EQ(value, 5);
}

TEST_F(ConsoleTest, FloatsBeyondRangeAreFlagged) {
  type("1e39 3.4e38 1e-50\n");
  float value = 0;
  ASSERT_EQ(pc::scanf("%f", &value), 1);
  EXPECT_TRUE(pc::scanf_out_of_range());
  // The flag describes the latest read only: the good number here must clear what 1e39 set.
  ASSERT_EQ(pc::scanf("%f", &value), 1);
  EXPECT_FALSE(pc::scanf_out_of_range());
  ASSERT_EQ(pc::scanf("%f", &value), 1);
  EXPECT_FALSE(pc::scanf_out_of_range());  // underflow is a good (tiny) value
}

TEST_F(ConsoleTest, TypedLineHoldsAtMost126Characters) {
  pc::gotoxy(1, 1);
  type(std::string(130, '7') + "\n");
  float value = 0;
  ASSERT_EQ(pc::scanf("%f", &value), 1);
  // From column 1 of row 1, 80 characters fill that row and 46 go on row 2. Enter then moves to
  // row 3.
  EXPECT_EQ(model().cursor_row, 3);  // 126 echoed characters, then Enter
  // Column 46 holds the last 7 kept and column 47 is blank, so the four extra keys were not
  // echoed.
  EXPECT_EQ(row_text(2, 46, 2), "7 ");
}

TEST_F(ConsoleTest, ExtendedKeysComeAsZeroThenScanCodeAndStayOutOfLines) {
  platform::push_extended_key(72);
  EXPECT_TRUE(pc::kbhit());
  EXPECT_EQ(pc::getch(), 0);
  EXPECT_EQ(pc::getch(), 72);
  EXPECT_FALSE(pc::kbhit());
  // Scan code 59 is also the code of ';'. If it got into the line, it would stand before the 4 and
  // "%d" would read no number.
  platform::push_extended_key(59);
  type("4\n");
  std::int16_t value = 0;
  ASSERT_EQ(pc::scanf("%d", &value), 1);
  EXPECT_EQ(value, 4);
}

TEST_F(ConsoleTest, ScanCodeLeftByGetchIsNotTypedIntoALine) {
  platform::push_extended_key(71);  // Home: 0, then 'G'
  // Only the 0 is taken here, leaving the scan code waiting when the line is read. It must be
  // neither stored nor echoed.
  EXPECT_EQ(pc::getch(), 0);
  type("3\n");
  std::int16_t value = 0;
  ASSERT_EQ(pc::scanf("%d", &value), 1);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(row_text(1, 1, 2), "3 ");
}

TEST_F(ConsoleTest, TextBackgroundIsTakenModuloEight) {
  pc::textbackground(9);
  EXPECT_EQ(model().background, 1);
  pc::textbackground(11);
  EXPECT_EQ(model().background, 3);
}

TEST(Itoa, GivesDecimalText) {
  char buffer[10];
  EXPECT_STREQ(pc::itoa(25, buffer, 10), "25");
  // The lowest 16-bit value has no positive counterpart in 16 bits, so simply negating it there
  // would fail.
  EXPECT_STREQ(pc::itoa(-32768, buffer, 10), "-32768");
  EXPECT_STREQ(pc::itoa(0, buffer, 10), "0");
}

}  // namespace
