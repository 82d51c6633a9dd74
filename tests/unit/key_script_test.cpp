// Key scripts: what each notation types, and how {poll N} meets kbhit.
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/reset.h"

namespace {

// Tests key scripts at two levels. The parsing tests call parse_key_script directly and compare
// the codes it leaves in script.keys, or the position and text of its error. The player tests hand
// a whole script to headless_start, then count which kbhit call first reports a key and check what
// getch returns after it. The last test leaves scripts aside and drives the keyboard buffer itself
// with push_key and take_key, up to the limit that the long-group test crosses.
std::vector<int> keys_of(std::string_view text) {
  platform::KeyScript script;
  platform::ScriptError error;
  EXPECT_TRUE(platform::parse_key_script(text, &script, &error)) << text << ": " << error.message;
  std::vector<int> codes;
  // The cast keeps codes above 127 positive where char is signed: 0xA4 would otherwise arrive as
  // -92 and match nothing.
  for (const char code : script.keys) codes.push_back(static_cast<std::uint8_t>(code));
  return codes;
}

TEST(KeyScript, EachNotationTypesItsCodes) {
  struct Case {
    const char* text;
    std::vector<int> codes;
  };
  // A line end gives a single 13 whether written \n or \r\n, an extended key gives 0 and then its
  // scan code, a closing brace outside a directive types itself, and a snap adds no key.
  const Case cases[] = {
      {"a1 ", {'a', '1', ' '}},
      {"1\n2\r\n", {'1', 13, '2', 13}},
      {"{enter}{esc}{bs}{tab}{lbrace}}", {13, 27, 8, 9, '{', '}'}},
      {"{f1}{f10}{up}{down}{left}{right}", {0, 59, 0, 68, 0, 72, 0, 80, 0, 75, 0, 77}},
      {"{home}{end}{pgup}{pgdn}{ins}{del}", {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
      {"{code 0}{code 255}", {0, 255}},
      {"ñéáX²Xⁿ", {0xA4, 0x82, 0xA0, 'X', 0xFD, 'X', 0xFC}},
      {"{snap a_B-9}x", {'x'}},
      {"\xEF\xBB\xBFx1", {'x', '1'}},  // a byte-order mark at the start is no key
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.text), c.codes) << c.text;
}

TEST(KeyScript, ErrorsGiveLineAndColumnInCharacters) {
  struct Case {
    const char* text;
    int line, column;
  };
  // Both numbers count from 1 and point at the opening brace of the faulty directive. The two-byte
  // ñ takes one column, so {bogus} after it is at column 2, not 3.
  const Case cases[] = {
      {"{F1}", 1, 1},
      {"ñ{bogus}", 1, 2},
      {"ok\n\nx{code 300}", 3, 2},
      {"{code}", 1, 1},
      {"{code -1}", 1, 1},
      {"{snap}", 1, 1},
      {"{snap ../x}", 1, 1},
      {"{poll x}", 1, 1},
      {"ab{", 1, 3},
      {"{snap a\n}", 1, 1},
      {"€", 1, 1},
      {"a\xFF", 1, 2},
      {"\xEF\xBB\xBF{F1}", 1, 1},
      {"x\xEF\xBB\xBF", 1, 2},  // only at the start
      {"{snap 01234567890123456789012345678901234567890123456789012345678901234}", 1, 1},
  };
  for (const Case& c : cases) {
    platform::KeyScript script;
    platform::ScriptError error;
    // ASSERT ends the test here if a script is accepted, since the error checks below would then
    // mean nothing.
    ASSERT_FALSE(platform::parse_key_script(c.text, &script, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    EXPECT_FALSE(error.message.empty());
  }
}

TEST(KeyScript, ALongUnknownNameIsCutBetweenCharacters) {
  std::string names;
  for (int count = 0; count < 70; ++count) names += "ñ";  // two bytes each
  platform::KeyScript script;
  platform::ScriptError error;
  // The leading x puts every ñ at an odd byte offset, so a cut after sixty bytes would split the
  // thirtieth one.
  ASSERT_FALSE(platform::parse_key_script("{x" + names + "}", &script, &error));
  // Sixty characters of it: x and 59 of them.
  EXPECT_EQ(error.message, "no hay ninguna tecla llamada {x" + names.substr(0, 2 * 59) + "…}");
}

// The keyboard outlives each test, so every test starts from a reset PC and leaves no unread keys
// to the next.
class HeadlessPlayer : public ::testing::Test {
 protected:
  void SetUp() override { platform::reset_pc(); }
  void TearDown() override { platform::clear_keys(); }
};

TEST_F(HeadlessPlayer, PollGroupArrivesAtTheNthKbhitAfterThePreviousKeys) {
  ASSERT_TRUE(platform::headless_start("a{poll 3}xy"));
  EXPECT_FALSE(pc::kbhit());  // 'a' waits until the program waits for a key
  EXPECT_EQ(pc::getch(), 'a');
  // Counting starts once 'a' has been read. Had the kbhit before it counted, the second call here
  // would already find the group.
  EXPECT_FALSE(pc::kbhit());
  EXPECT_FALSE(pc::kbhit());
  EXPECT_TRUE(pc::kbhit());  // the third call finds both keys
  EXPECT_EQ(pc::getch(), 'x');
  EXPECT_EQ(pc::getch(), 'y');
}

TEST_F(HeadlessPlayer, PollZeroTypesAtOnceAndAWaitTypesAPendingGroup) {
  ASSERT_TRUE(platform::headless_start("{poll 0}{f2}"));
  EXPECT_TRUE(pc::kbhit());
  EXPECT_EQ(pc::getch(), 0);
  EXPECT_EQ(pc::getch(), 60);
  ASSERT_TRUE(platform::headless_start("{poll 1000}q{poll 2}r"));
  EXPECT_EQ(pc::getch(), 'q');  // waiting comes before the 1000th call
  // The count starts afresh after 'q': calls left over from the 1000 do not delay 'r'.
  EXPECT_FALSE(pc::kbhit());
  EXPECT_TRUE(pc::kbhit());
  EXPECT_EQ(pc::getch(), 'r');
}

TEST_F(HeadlessPlayer, KeysOutsideGroupsComeOneAtATime) {
  ASSERT_TRUE(platform::headless_start("12"));
  EXPECT_EQ(pc::getch(), '1');
  // Without a poll group no number of kbhit calls brings '2'; only the wait in getch does.
  for (int call = 0; call < 100; ++call) ASSERT_FALSE(pc::kbhit());
  EXPECT_EQ(pc::getch(), '2');
}

TEST_F(HeadlessPlayer, EveryKeyWaitEndsWithAKeyWaiting) {
  // Groups with no keys, at the end or between directives, type nothing,
  // and the wait goes on to the keys after them.
  struct Case {
    const char* script;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"x{poll 5}{poll 5}7\n", {'x', '7', 13}},
      {"{poll 0}{poll 0}{poll 9}ab", {'a', 'b'}},
      {"a{poll 3}{poll 1}{f1}", {'a', 0, 59}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::headless_start(c.script)) << c.script;
    for (int code : c.codes) EXPECT_EQ(pc::getch(), code) << c.script;
    // Catches a script that types more than the expected codes, which the loop above would not
    // notice.
    EXPECT_FALSE(platform::key_waiting()) << c.script;
  }
}

TEST_F(HeadlessPlayer, AGroupLongerThanTheBufferArrivesWholeAndInOrder) {
  // These lengths count keys, not codes. Each {f3} adds a second code, so 255 keys make 257 codes
  // and even the shortest group overfills the 256-code buffer.
  for (int length : {255, 256, 257, 600}) {
    std::string script = "{poll 2}";
    std::vector<int> codes;
    for (int index = 0; index < length; ++index) {
      if (index % 97 == 96) {
        script += "{f3}";  // an extended key may straddle the buffer's end
        codes.push_back(0);
        codes.push_back(61);
      } else {
        script += static_cast<char>('a' + index % 26);
        codes.push_back('a' + index % 26);
      }
    }
    script += "{poll 2}Z";
    ASSERT_TRUE(platform::headless_start(script));
    EXPECT_FALSE(pc::kbhit());
    EXPECT_TRUE(pc::kbhit()) << length;
    for (std::size_t index = 0; index < codes.size(); ++index) {
      ASSERT_EQ(pc::getch(), codes[index]) << "group of " << length << ", key " << index;
    }
    EXPECT_FALSE(pc::kbhit());
    EXPECT_TRUE(pc::kbhit()) << "the next group counts from the last key of this one";
    EXPECT_EQ(pc::getch(), 'Z');
  }
}

TEST(Keyboard, AnEmptyBufferGivesNoKeyAndStaysUsable) {
  platform::clear_keys();
  for (int round = 0; round < 300; ++round) {  // the ring's head passes every place
    EXPECT_FALSE(platform::take_key().has_value());
    EXPECT_TRUE(platform::push_key(round & 0xFF));
    // Code 0 is a real key, so the optional must tell it from no key; an empty optional equals no
    // code and fails the comparison.
    EXPECT_EQ(platform::take_key(), round & 0xFF);
  }
  for (int code = 0; code < 256; ++code) EXPECT_TRUE(platform::push_key(code));
  EXPECT_FALSE(platform::push_key(1)) << "a full buffer drops the key";
  // Reading back 0 to 255 shows that the refused push overwrote nothing, and the empty buffer
  // afterwards that it was not queued either.
  for (int code = 0; code < 256; ++code) EXPECT_EQ(platform::take_key(), code);
  EXPECT_FALSE(platform::take_key().has_value());
  EXPECT_FALSE(platform::key_waiting());
}

}  // namespace
