// Code page 437 against Unicode, both ways.
#include "platform/pc/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/utf8.h"

namespace {

using platform::cp437_to_unicode;
using platform::unicode_to_cp437;

// Code 0 stays U+0000, while the other control codes give the glyphs of the PC font: 0x01 is a
// face, U+263A, and 0x7F a house, U+2302.
TEST(Cp437, CodesShowTheirPcCharacters) {
  struct Case {
    std::uint8_t code;
    char32_t unicode;
  };
  // clang-format off
  const Case cases[] = {
      {0x00, 0x0000}, {0x01, 0x263A}, {0x0D, 0x266A}, {0x1F, 0x25BC}, {0x20, 0x0020}, {0x41, 0x0041},
      {0x7E, 0x007E}, {0x7F, 0x2302}, {0x80, 0x00C7}, {0x81, 0x00FC}, {0x9B, 0x00A2}, {0x9E, 0x20A7},
      {0xA0, 0x00E1}, {0xA2, 0x00F3}, {0xA4, 0x00F1}, {0xA5, 0x00D1}, {0xA8, 0x00BF}, {0xAD, 0x00A1},
      {0xB0, 0x2591}, {0xB3, 0x2502}, {0xC4, 0x2500}, {0xC9, 0x2554}, {0xDB, 0x2588}, {0xDF, 0x2580},
      {0xE0, 0x03B1}, {0xE1, 0x00DF}, {0xE3, 0x03C0}, {0xEC, 0x221E}, {0xF8, 0x00B0}, {0xFB, 0x221A},
      {0xFC, 0x207F}, {0xFD, 0x00B2}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Compared as plain integers, so that a failure prints numbers; the code is widened to int
    // because a uint8_t would be streamed as a character.
    EXPECT_EQ(static_cast<std::uint32_t>(cp437_to_unicode(c.code)), static_cast<std::uint32_t>(c.unicode))
        << "code " << static_cast<int>(c.code);
  }
}

TEST(Cp437, EveryCodeComesBackFromItsCharacter) {
  // The counter is an int: a uint8_t would wrap before 256 and the loop would not end. Passing
  // also shows that no two codes from 1 up share a character, since one of the two would come back
  // as the other.
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(code))), code) << "code " << code;
  }
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoCode) {
  for (char32_t unicode : {U'€', U'ő', U'☃', U'\U0001F600', U'\u00A4'}) {
    EXPECT_EQ(unicode_to_cp437(unicode), -1) << static_cast<std::uint32_t>(unicode);
  }
  // This way only: β is U+03B2, but 0xE1 goes back to U+00DF, so a β does not survive a round
  // trip.
  EXPECT_EQ(unicode_to_cp437(U'β'), 0xE1);  // the sharp s of the PC font
}

TEST(Cp437, ScreenTextsRoundTripThroughUtf8) {
  const std::string text = "Cálculo función Xⁿ X² ─█░";
  std::uint8_t codes[64];
  const std::size_t count = platform::utf8_to_cp437(text.data(), text.size(), codes, sizeof codes);
  const std::uint8_t expected[] = {'C',  0xA0, 'l', 'c', 'u',  'l', 'o', ' ',  'f', 'u',  'n',  'c', 'i',
                                   0xA2, 'n',  ' ', 'X', 0xFC, ' ', 'X', 0xFD, ' ', 0xC4, 0xDB, 0xB0};
  // Fatal on purpose: the count bounds the loop that indexes expected. The 36 bytes of UTF-8 make
  // 25 codes, one for each character.
  ASSERT_EQ(count, sizeof expected);
  std::string back;
  for (std::size_t index = 0; index < count; ++index) {
    EXPECT_EQ(codes[index], expected[index]) << "at " << index;
    platform::append_utf8(back, cp437_to_unicode(codes[index]));
  }
  EXPECT_EQ(back, text);
}

// A cut of a text made by whole characters: a character's end, the cut
// at or below a byte, the count.
TEST(Utf8, CharactersAreCutWhole) {
  // The characters start at bytes 0, 1, 3, 6 and 11. The stray byte at 10 counts with the 😀 before
  // it, so that character ends at 11 and the count is 5, not 6.
  constexpr std::string_view kText = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80z";  // a é € 😀, a stray byte, z
  struct Case {
    std::size_t at, end, cut;
  };
  const Case cases[] = {{0, 1, 0}, {1, 3, 1}, {2, 3, 1}, {3, 6, 3}, {5, 6, 3}, {6, 11, 6}, {10, 11, 6}, {11, 12, 11}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::utf8_character_end(kText, c.at), c.end) << "at " << c.at;
    EXPECT_EQ(platform::utf8_cut_at_or_below(kText, c.at), c.cut) << "at " << c.at;
  }
  // The text's size, 12, is itself a whole cut, though no byte stands there.
  EXPECT_EQ(platform::utf8_cut_at_or_below(kText, kText.size()), kText.size());
  EXPECT_EQ(platform::utf8_character_count(kText), 5);
}

}  // namespace
