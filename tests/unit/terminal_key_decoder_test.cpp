// The terminal's key bytes turned into PC key codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

using platform::KeyDecoder;
using platform::TerminalInput;

constexpr int kInterrupt = -1;

// The codes getch would see (an extended key as 0 and its scan code), and
// kInterrupt for Ctrl+C.
void collect(const TerminalInput* keys, int count, std::vector<int>& codes) {
  for (int index = 0; index < count; ++index) {
    if (const auto* character = std::get_if<platform::TypedCharacter>(&keys[index])) {
      codes.push_back(character->code);
    } else if (const auto* key = std::get_if<platform::ExtendedKey>(&keys[index])) {
      codes.push_back(0);
      codes.push_back(key->scan_code);
    } else if (std::holds_alternative<platform::Interrupt>(keys[index])) {
      codes.push_back(kInterrupt);
    }  // the rest are answers, no keys
  }
}

std::vector<int> feed(KeyDecoder& decoder, const std::string& bytes) {
  std::vector<int> codes;
  TerminalInput keys[platform::kKeysPerByte];
  for (char byte : bytes) collect(keys, decode_key_byte(decoder, static_cast<std::uint8_t>(byte), keys), codes);
  return codes;
}

std::vector<int> pause(KeyDecoder& decoder) {
  std::vector<int> codes;
  TerminalInput keys[platform::kKeysPerByte];
  collect(keys, flush_key_decoder(decoder, keys), codes);
  return codes;
}

// What the bytes give when the user then stops typing.
std::vector<int> decode(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<int> codes = feed(decoder, bytes);
  for (int code : pause(decoder)) codes.push_back(code);
  return codes;
}

struct Case {
  std::string bytes;
  std::vector<int> codes;
};

TEST(TerminalKeys, CharactersAndControlKeys) {
  // clang-format off
  const Case cases[] = {
      {"a", {'a'}},
      {"7\r", {'7', 13}},
      {"\n", {13}},
      {"\x7f", {8}},
      {"\b", {8}},
      {"\t", {9}},
      {"\x03", {kInterrupt}},
      {std::string("\0a", 2), {'a'}},    // 0 would pass for the start of an extended key
      {"\xc3\xa1", {0xA0}},                // á
      {"\xc3\xb3", {0xA2}},                // ó
      {"\xc3\xb1", {0xA4}},                // ñ
      {"\xe2\x81\xbf", {0xFC}},            // ⁿ
      {"\xc2\xb2", {0xFD}},                // ²
      {"\xe2\x82\xac", {}},                // € is not in CP437
      {"\xf0\x9f\x98\x80", {}},            // nor are emoji
      {"\xff" "a", {'a'}},                 // no UTF-8 at all
      {"\xa1" "a", {'a'}},                 // a stray continuation byte
      {"\xc3" "a", {'a'}},                 // a character cut short
      {"\xe2\x81", {}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.codes) << "bytes: " << testing::PrintToString(c.bytes);
}

TEST(TerminalKeys, CursorAndFunctionKeysInTheirCommonForms) {
  // clang-format off
  const Case cases[] = {
      {"\x1b[A", {0, 72}}, {"\x1b[B", {0, 80}}, {"\x1b[C", {0, 77}}, {"\x1b[D", {0, 75}},
      {"\x1bOA", {0, 72}}, {"\x1bOD", {0, 75}},  // application cursor keys
      {"\x1b[1;5A", {0, 72}},                    // with a modifier
      {"\x1b[H", {0, 71}}, {"\x1b[1~", {0, 71}}, {"\x1b[7~", {0, 71}}, {"\x1bOH", {0, 71}},
      {"\x1b[F", {0, 79}}, {"\x1b[4~", {0, 79}}, {"\x1b[8~", {0, 79}}, {"\x1bOF", {0, 79}},
      {"\x1b[5~", {0, 73}}, {"\x1b[6~", {0, 81}}, {"\x1b[2~", {0, 82}}, {"\x1b[3~", {0, 83}},
      {"\x1bOP", {0, 59}}, {"\x1bOQ", {0, 60}}, {"\x1bOR", {0, 61}}, {"\x1bOS", {0, 62}},
      {"\x1b[11~", {0, 59}}, {"\x1b[14~", {0, 62}},  // vt220 and rxvt F1-F4
      {"\x1b[[A", {0, 59}}, {"\x1b[[E", {0, 63}},    // the Linux console's F1 and F5
      {"\x1b[15~", {0, 63}}, {"\x1b[17~", {0, 64}}, {"\x1b[18~", {0, 65}},
      {"\x1b[19~", {0, 66}}, {"\x1b[20~", {0, 67}}, {"\x1b[21~", {0, 68}},
      {"\x1b[A\x1b[B", {0, 72, 0, 80}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.codes) << "bytes: " << testing::PrintToString(c.bytes);
}

TEST(TerminalKeys, UnknownSequencesAreDroppedWithoutEatingWhatFollows) {
  // clang-format off
  const Case cases[] = {
      {"\x1b[24~x", {'x'}},               // F12
      {"\x1b[Zx", {'x'}},                 // Shift+Tab
      {"\x1b[~x", {'x'}},
      {"\x1b[?1;2cx", {'x'}},             // a terminal's answer to a query
      {"\x1b[<0;10;20Mx", {'x'}},         // a mouse report
      {"\x1b[200~x", {'x'}},              // start of a bracketed paste
      {"\x1b[99999999999999999Ax", {'x'}},  // parameters past any key
      {"\x1bOxy", {'y'}},
      {"\x1b[[Zx", {'x'}},
      {"\x1b[1\r", {13}},                 // cut short by another key
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.codes) << "bytes: " << testing::PrintToString(c.bytes);
}

TEST(TerminalKeys, EscAloneIsKnownOnlyWhenInputPauses) {
  KeyDecoder decoder;
  EXPECT_TRUE(feed(decoder, "\x1b").empty());
  EXPECT_TRUE(key_decoder_waiting(decoder));
  EXPECT_EQ(pause(decoder), (std::vector<int>{27}));
  EXPECT_FALSE(key_decoder_waiting(decoder));
  EXPECT_TRUE(pause(decoder).empty());

  // clang-format off
  const Case cases[] = {
      {"\x1b", {27}},
      {"\x1b\x1b", {27, 27}},
      {"\x1bx", {27, 'x'}},       // Esc then a key, typed faster than the pause
      {"\x1b\x03", {27, kInterrupt}},
      {"\x1b[", {27, '['}},       // Esc then '[' typed by hand
      {"\x1bO", {27, 'O'}},
      {"\x1b[1;", {}},            // a sequence that never ended
      {"\x1b[[", {}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.codes) << "bytes: " << testing::PrintToString(c.bytes);
}

TEST(TerminalKeys, KeysSplitAcrossReadsDecodeAsWhole) {
  // clang-format off
  const Case cases[] = {
      {"\x1b[15~", {0, 63}},
      {"\x1bOB", {0, 80}},
      {"\x1b[[C", {0, 61}},
      {"\xe2\x81\xbf", {0xFC}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::string& bytes = c.bytes;
    for (std::size_t split = 1; split < bytes.size(); ++split) {
      KeyDecoder decoder;
      EXPECT_TRUE(feed(decoder, bytes.substr(0, split)).empty());
      EXPECT_TRUE(key_decoder_waiting(decoder));
      EXPECT_EQ(feed(decoder, bytes.substr(split)), c.codes) << testing::PrintToString(bytes) << " split at " << split;
    }
  }
}

// DCS, APC, PM and SOS strings (and OSC ones, which the answers use) are
// consumed to their terminator, ST or BEL, whatever their length: neither
// their introducer nor their text becomes a key. A key cuts one short and
// counts; input pausing drops one that never ended, and leaves an
// introducer with nothing after it as the two keys typed.
TEST(TerminalKeys, ControlStringsAreConsumedWholeAndNeverKeys) {
  // clang-format off
  const Case cases[] = {
      {"\x1bP1$r0m\x1b\\x", {'x'}},                        // DCS: a setting's report
      {"\x1b_Gi=1;OK\x1b\\x", {'x'}},                      // APC: kitty's answer
      {"\x1b^note\x1b\\x", {'x'}},                         // PM
      {"\x1bXtext\x07x", {'x'}},                             // SOS, ended by BEL
      {"\x1bP1$r0m\x07x", {'x'}},
      {"\x1bP1$r0m\x1b\\\x1b_Gi=1;OK\x1b\\", {}},          // two in a row
      {"\x1bP\x1b\\x", {'x'}},                             // empty
      {"\x1b_\xc3\xa1\xe2\x81\xbf\x1b\\x", {'x'}},            // UTF-8 inside
      {"\x1bP" + std::string(100000, 'q') + "\x1b\\x", {'x'}},  // long: consumed whole
      {"\x1bPq\"1;1;8;6#0;2;0;0;0#0~~~~-\x1b\\x", {'x'}},   // sixels
      // Cut short by a key or a sequence: the key counts, the rest is dropped.
      {"\x1bP1$r\rx", {13, 'x'}},
      {"\x1b_Gi=1\x03", {kInterrupt}},
      {"\x1b^ab\x1b[A", {0, 72}},
      {"\x1bXab\x1bx", {27, 'x'}},
      // Esc and the introducer typed by hand, and a string that never ended.
      {"\x1bP", {27, 'P'}}, {"\x1b_", {27, '_'}}, {"\x1b^", {27, '^'}}, {"\x1bX", {27, 'X'}},
      {"\x1bP1$r0m", {}},
      {"\x1bP1$r0m\x1b", {}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.codes) << "bytes: " << testing::PrintToString(c.bytes);
  for (const std::string bytes : {"\x1bP1$r0m\x1b\\", "\x1b_Gi=1;OK\x07", "\x1bX\xc3\xa1\x1b\\"}) {
    for (std::size_t split = 1; split < bytes.size(); ++split) {
      KeyDecoder decoder;
      EXPECT_TRUE(feed(decoder, bytes.substr(0, split)).empty());
      EXPECT_TRUE(key_decoder_waiting(decoder));
      EXPECT_TRUE(feed(decoder, bytes.substr(split) + "x") == std::vector<int>{'x'})
          << testing::PrintToString(bytes) << " split at " << split;
    }
  }
}

// The terminal's answers among the bytes, as text: "4 aa0000" for entry 4,
// "? aa0000" for an answer naming no entry, "attributes", "cell 8x16".
std::vector<std::string> answers(KeyDecoder& decoder, const std::string& bytes, bool then_pause = true) {
  std::vector<std::string> found;
  TerminalInput keys[platform::kKeysPerByte];
  auto take = [&](int count) {
    for (int index = 0; index < count; ++index) {
      char text[32];
      if (const auto* colour = std::get_if<platform::PaletteColour>(&keys[index])) {
        if (colour->entry >= 0) {
          std::snprintf(text, sizeof text, "%d %06x", colour->entry, static_cast<unsigned>(colour->colour));
        } else {
          std::snprintf(text, sizeof text, "? %06x", static_cast<unsigned>(colour->colour));
        }
        found.emplace_back(text);
      } else if (std::holds_alternative<platform::DeviceAttributes>(keys[index])) {
        found.emplace_back("attributes");
      } else if (const auto* cell = std::get_if<platform::CellSize>(&keys[index])) {
        std::snprintf(text, sizeof text, "cell %dx%d", cell->width, cell->height);
        found.emplace_back(text);
      }
    }
  };
  for (char byte : bytes) take(decode_key_byte(decoder, static_cast<std::uint8_t>(byte), keys));
  if (then_pause) take(flush_key_decoder(decoder, keys));
  return found;
}

struct AnswerCase {
  std::string bytes;
  std::vector<std::string> answers;
  std::vector<int> keys;
};

TEST(TerminalKeys, PaletteAttributesAndCellSizeAnswersAreTakenOutAndNeverKeys) {
  // clang-format off
  const AnswerCase cases[] = {
      {"\x1b]4;1;rgb:aaaa/0000/0000\x1b\\x", {"1 aa0000"}, {'x'}},   // xterm, ended by ST
      {"\x1b]4;12;rgb:5555/5555/ffff\x07x", {"12 5555ff"}, {'x'}},     // ended by BEL
      {"\x1b]4;231;rgb:ff/ff/ff\x1b\\", {"231 ffffff"}, {}},          // 8, 12 and 4 bits a component
      {"\x1b]4;6;rgb:aaa/555/000\x1b\\", {"6 aa5500"}, {}},
      {"\x1b]4;0;rgb:0/0/0\x1b\\", {"0 000000"}, {}},
      {"\x1b]4;rgb:0000/0000/aaaa\x1b\\", {"? 0000aa"}, {}},         // tmux names no entry
      {"\x1b[?1;2c", {"attributes"}, {}},
      {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28cx", {"attributes"}, {'x'}},
      {"\x1b[>0;276;0cx", {}, {'x'}},                                   // secondary attributes: not asked for
      // Garbled or unknown: swallowed whole, nothing learnt.
      {"\x1b]4;1;rgb:aaab/0000/0000\x1b\\x", {}, {'x'}},             // no 8-bit colour is exactly it
      {"\x1b]4;1;rgb:aaaaa/0/0\x1b\\x", {}, {'x'}},
      {"\x1b]4;1;#aa0000\x1b\\x", {}, {'x'}},
      {"\x1b]4;1;rgb:aa/00\x1b\\x", {}, {'x'}},
      {"\x1b]4;1;rgb:aa/00/00/00\x07x", {}, {'x'}},
      {"\x1b]4;1;rgb:aa/0g/00\x07x", {}, {'x'}},
      {"\x1b]4;256;rgb:0/0/0\x07x", {}, {'x'}},
      {"\x1b]4;1;rgb:aaaa/0000/0000" + std::string(40, '0') + "\x07x", {}, {'x'}},
      {"\x1b]10;rgb:ffff/ffff/ffff\x1b\\x", {}, {'x'}},             // another answer
      {"\x1b]x\x07y", {}, {'y'}},
      // Cut short by a key or a sequence: the answer is dropped, the key counts.
      {"\x1b]4;1;rgb:aa\rx", {}, {13, 'x'}},
      {"\x1b]4;1;rgb:aa\x03", {}, {kInterrupt}},
      {"\x1b]4;1;rgb:aa\x1b[A", {}, {0, 72}},
      {"\x1b]4;1;rgb:aa\x1bx", {}, {27, 'x'}},
      // Esc then ']' typed by hand, and an answer that never ended.
      {"\x1b]", {}, {27, ']'}},
      {"\x1b]4;1;rgb:aa/00/00", {}, {}},
      {"\x1b]4;1;rgb:aa/00/00\x1b", {}, {}},
      {"\x1b]4;1;rgb:aa/00/00\x1b\\\x1b]4;2;rgb:00/aa/00\x07\x1b[?1;2ca", {"1 aa0000", "2 00aa00", "attributes"}, {'a'}},
      // Among other strings; a string of another kind is no answer.
      {"\x1bP1$r0m\x1b\\\x1b]4;1;rgb:aa/00/00\x07\x1b_Gi=1;OK\x1b\\\x1b[?1;2cx", {"1 aa0000", "attributes"}, {'x'}},
      {"\x1bP4;1;rgb:aa/00/00\x1b\\\x1b_4;1;rgb:aa/00/00\x07x", {}, {'x'}},
      // The cell size, CSI 6 ; height ; width t (xterm: 13 by 6).
      {"\x1b[6;13;6tx", {"cell 6x13"}, {'x'}},
      {"\x1b[6;1080;1920t", {"cell 1920x1080"}, {}},
      {"\x1b[6;16;8t\x1b[?62;22c", {"cell 8x16", "attributes"}, {}},
      // Garbled, of another kind or too long: swallowed whole, nothing learnt.
      {"\x1b[6;0;8tx", {}, {'x'}},
      {"\x1b[6;16tx", {}, {'x'}},
      {"\x1b[6;16;8;1tx", {}, {'x'}},
      {"\x1b[4;520;600tx", {}, {'x'}},                               // the text area, not asked for
      {"\x1b[06;16;8tx", {}, {'x'}},
      {"\x1b[6;16;12345tx", {}, {'x'}},
      {"\x1b[6;16;8" + std::string(20, '0') + "tx", {}, {'x'}},
      {"\x1b[6;1?;8tx", {}, {'x'}},
      // Cut short by a key or by input pausing: dropped, the key counts.
      {"\x1b[6;16;8\rx", {}, {13, 'x'}},
      {"\x1b[6;16;8\x1b[A", {}, {0, 72}},
      {"\x1b[6;16;8", {}, {}},
  };
  // clang-format on
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    KeyDecoder decoder;
    EXPECT_EQ(answers(decoder, c.bytes), c.answers);
    EXPECT_EQ(decode(c.bytes), c.keys);
  }
}

TEST(TerminalKeys, AnswersSplitAcrossReadsDecodeAsWhole) {
  for (const std::string bytes :
       {"\x1b]4;13;rgb:ffff/5555/ffff\x1b\\", "\x1b]4;rgb:aa/55/00\x07", "\x1b[?62;22c", "\x1b[6;13;6t"}) {
    KeyDecoder whole;
    const std::vector<std::string> expected = answers(whole, bytes);
    ASSERT_EQ(expected.size(), 1u) << testing::PrintToString(bytes);
    for (std::size_t split = 1; split < bytes.size(); ++split) {
      KeyDecoder decoder;
      EXPECT_TRUE(answers(decoder, bytes.substr(0, split), false).empty());
      EXPECT_TRUE(key_decoder_waiting(decoder));
      EXPECT_EQ(answers(decoder, bytes.substr(split)), expected)
          << testing::PrintToString(bytes) << " split at " << split;
    }
  }
}

}  // namespace
