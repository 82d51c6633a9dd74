// A line of standard error shows what came from outside without letting it
// split the line or speak to the terminal.
#include <gtest/gtest.h>

#include <string>

#include "platform/pc/exit_status.h"

namespace {

TEST(ErrorLine, ControlsAndBytesThatAreNotUtf8ShowEscaped) {
  const struct {
    std::string text, shown;
  } kCases[] = {
      {"plain text, 1.5", "plain text, 1.5"},
      {"año ñ é ² ⁿ €", "año ñ é ² ⁿ €"},
      {"two\nlines\r", "two\\nlines\\x0D"},
      {"a\ttab", "a\\ttab"},
      {"\x1b]0;TITLE\a", "\\e]0;TITLE\\x07"},
      {"\xc2\x9b"
       "31m",
       "\\xC2\\x9B31m"},  // a C1 control, written as UTF-8
      {"cut \xc3", "cut \\xC3"},
      {"\xff\xfe", "\\xFF\\xFE"},
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7F"},
  };
  for (const auto& c : kCases) EXPECT_EQ(platform::printable_line(c.text), c.shown) << c.shown;
}

TEST(ErrorLine, AValueIsShownToSixtyCharactersAtMostEscaped) {
  const std::string sixty(60, 'x');
  std::string sixty_accented;
  for (int at = 0; at < 60; ++at) sixty_accented += "ñ";
  const struct {
    std::string value, shown;
  } kCases[] = {
      {"", ""},
      {"--vista", "--vista"},
      {sixty, sixty},
      {sixty + "y", sixty + "…"},
      {std::string(128 << 10, 'z'), std::string(60, 'z') + "…"},
      {sixty_accented, sixty_accented},                                      // 120 bytes, 60 characters
      {sixty_accented + "€", sixty_accented + "…"},                          // never cut inside a character
      {std::string(59, 'x') + "\xff\xfe", std::string(59, 'x') + "\\xFF…"},  // a stray byte is one
      {std::string(59, 'x') + "€uro", std::string(59, 'x') + "€…"},
      // A NUL or a line break neither cuts the message nor splits it; the
      // sixty are the value's, however long their escapes.
      {std::string("1\0 2", 4), "1\\x00 2"},
      {"two\nlines\x1b[2J", "two\\nlines\\e[2J"},
      {std::string(128 << 10, '\0'),
       [] {
         std::string nuls;
         for (int at = 0; at < 60; ++at) nuls += "\\x00";
         return nuls + "…";
       }()},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(platform::shown_value(c.value), c.shown) << c.value.substr(0, 70);
    EXPECT_EQ(platform::quoted_value(c.value), "\"" + c.shown + "\"") << c.value.substr(0, 70);
  }
}

}  // namespace
