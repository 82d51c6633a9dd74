// The terminal's own colours standing in for 24-bit ones: learnt only from
// answers that say exactly which entry holds which colour, and a frame in
// the shorter codes shows each cell in the very colours its 24-bit frame
// shows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/pc/model.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/palette_codes.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal_answers.h"
#include "platform/terminal/text_overlay.h"

namespace {

using platform::DeviceAttributes;
using platform::kPalette;
using platform::PaletteCodes;
using platform::PaletteColour;
using platform::TerminalAnswers;
using platform::TerminalInput;

// Below every packed colour (0 to 0xFFFFFF), so no real one can be mistaken for it. It stands both
// for an entry the terminal did not answer for and, in a shown cell, for the terminal's default
// colour.
constexpr std::int32_t kUnknown = -1;
using Entries = std::array<std::int32_t, 256>;  // 0xRRGGBB or kUnknown

// Packs a PC colour as 0xRRGGBB: colour 1, blue, gives 0x0000AA.
std::int32_t rgb(int pc) { return kPalette[pc].red << 16 | kPalette[pc].green << 8 | kPalette[pc].blue; }

// The PC's colours where the ANSI order puts them (red is 1).
Entries pc_at_ansi_places() {
  Entries entries;
  entries.fill(kUnknown);
  // The index is the ANSI number, the value the PC's. The two orders swap the red and blue bits,
  // so 1 and 4 change places, as do 3 and 6, while 0, 2, 5 and 7 stay.
  constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bit 3 means bright in both orders and is carried over as it is: entry 12 takes kPcOfAnsi[4] +
  // 8 = 9, bright blue.
  for (int entry = 0; entry < 16; ++entry) entries[entry] = rgb(kPcOfAnsi[entry & 7] + (entry & 8));
  // Black and white are now held twice, here and at entries 0 and 15, so the tests can see which
  // of two equal entries gets used.
  entries[16] = 0x000000;
  entries[231] = 0xFFFFFF;
  return entries;
}

// xterm's own: black and white are the PC's, the rest not.
Entries xterm_defaults() {
  Entries entries;
  entries.fill(kUnknown);
  // Entries 0 and 15 alone equal a PC colour here. Near ones such as 0x0000ee must not be taken
  // for the PC's blue.
  const std::int32_t colours[16] = {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
                                    0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
  for (int entry = 0; entry < 16; ++entry) entries[entry] = colours[entry];
  entries[16] = 0x000000;
  entries[231] = 0xFFFFFF;
  return entries;
}

// A terminal that answers every question it knows the entry of, with its
// index (xterm) or without (tmux), each answer before its attributes.
void answer_all(TerminalAnswers& answers, const Entries& entries, bool named) {
  std::string questions;
  // The text of the questions is not needed, but asking is: it sets up the turns by which unnamed
  // answers are matched to entries.
  answers.ask_palette(questions);
  for (int entry : PaletteCodes::kAskedEntries) {
    // An unknown entry gets no colour but still its attributes answer below. Without that, the
    // next unnamed colour would be credited to the wrong question.
    if (entries[entry] != kUnknown) {
      answers.take(PaletteColour{named ? entry : -1, static_cast<std::uint32_t>(entries[entry])});
    }
    answers.take(DeviceAttributes{});
  }
  // With one attributes answer for each question asked, nothing may be owed any more, so callers
  // can read a finished palette.
  EXPECT_FALSE(answers.awaiting());
}

// What a terminal with these entries shows: each cell's character and its
// colours as RGB (kUnknown: the terminal's own default; -2: an entry the
// terminal never said, which no frame may use).
struct Shown {
  // The character's UTF-8 bytes, empty while nothing has been written to the cell.
  std::string glyph;
  std::int32_t foreground = kUnknown, background = kUnknown;
  bool operator==(const Shown&) const = default;
};

// A small terminal that play() feeds with a frame's bytes. Cursor moves and renditions change the
// state, and each character is stored with the colours in force at that moment.
struct Terminal {
  // As large as the largest area the frames are made for, 60 rows of 200 columns.
  static constexpr int kRows = 60, kColumns = 200;
  std::vector<Shown> cells = std::vector<Shown>(kRows * kColumns);
  Entries entries;
  int row = 0, column = 0;
  std::int32_t foreground = kUnknown, background = kUnknown;

  // An entry the terminal did not tell gives -2 and not kUnknown, since kUnknown would pass for
  // the default colour and hide the use of an unlearnt entry.
  std::int32_t entry(int index) const { return entries[index] == kUnknown ? -2 : entries[index]; }

  void rendition(const std::string& parameters) {
    std::vector<int> fields;
    // The bound includes the end, so empty parameters still give one field. It reads as 0, which
    // makes a bare ESC [ m the reset it is on a terminal.
    for (std::size_t at = 0; at <= parameters.size();) {
      const std::size_t end = std::min(parameters.find(';', at), parameters.size());
      fields.push_back(std::atoi(parameters.substr(at, end - at).c_str()));
      at = end + 1;
    }
    for (std::size_t at = 0; at < fields.size(); ++at) {
      const int code = fields[at];
      if (code == 0) {
        foreground = background = kUnknown;
      } else if ((code == 38 || code == 48) && at + 1 < fields.size()) {
        // 38 and 48 take their colour from the fields behind them: 5 and an index, or 2 and three
        // channels. Those fields are skipped afterwards, or the zeros of 38;2;0;0;170 would be
        // read as resets.
        std::int32_t& target = code == 38 ? foreground : background;
        if (fields[at + 1] == 5) {
          target = entry(fields[at + 2]);
          at += 2;
        } else {
          // 38;2;0;0;170 packs to 0x0000AA, the same form the entries have, so both kinds of code
          // can be compared.
          target = fields[at + 2] << 16 | fields[at + 3] << 8 | fields[at + 4];
          at += 4;
        }
      } else if (code >= 30 && code <= 37) {
        foreground = entry(code - 30);
      } else if (code >= 90 && code <= 97) {
        // The bright codes are entries 8 to 15: 94 is entry 12.
        foreground = entry(code - 90 + 8);
      } else if (code >= 40 && code <= 47) {
        background = entry(code - 40);
      } else if (code >= 100 && code <= 107) {
        background = entry(code - 100 + 8);
      } else if (code == 39) {
        foreground = kUnknown;
      } else if (code == 49) {
        background = kUnknown;
      } else {
        // Other attributes, such as 1 for bold, would change the look of a cell without showing in
        // Shown, so they fail the test instead of being passed over.
        ADD_FAILURE() << "unexpected rendition " << code;
      }
    }
  }

  void play(const std::string& out) {
    for (std::size_t at = 0; at < out.size();) {
      if (out[at] == '\x1b') {
        ASSERT_EQ(out[at + 1], '[');
        // Parameters run up to the first byte from 0x40 to 0x7E, which names the sequence. Finals
        // other than H and m are skipped without effect.
        std::size_t end = at + 2;
        while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7E)) ++end;
        ASSERT_LT(end, out.size());
        const std::string parameters = out.substr(at + 2, end - at - 2);
        if (out[end] == 'H') {
          // The terminal counts from 1 and the cells from 0: 5;10H moves to row 4, column 9.
          row = std::atoi(parameters.c_str()) - 1;
          column = std::atoi(parameters.c_str() + parameters.find(';') + 1) - 1;
        } else if (out[end] == 'm') {
          rendition(parameters);
        }
        at = end + 1;
        continue;
      }
      char32_t character = 0;
      // Decoding gives the number of bytes to take and checks the encoding; the cell keeps the
      // bytes themselves.
      const int size = platform::decode_utf8(out.data() + at, out.size() - at, &character);
      ASSERT_GT(size, 0) << "bad UTF-8 at " << at;
      // There is no wrapping here. Without the column check a character past column 199 would land
      // in the first cell of the next row.
      ASSERT_TRUE(row >= 0 && row < kRows && column >= 0 && column < kColumns) << row << "," << column;
      cells[static_cast<std::size_t>(row * kColumns + column)] = {out.substr(at, static_cast<std::size_t>(size)),
                                                                  foreground, background};
      ++column;
      at += static_cast<std::size_t>(size);
    }
  }
};

TEST(TerminalPaletteCodes, AnEntryIsLearntOnlyWhenTheAnswerSaysWhoseItIs) {
  // Entry -1 marks an answer that does not say which entry it is for.
  const auto colour = [](std::uint32_t value) { return TerminalInput{PaletteColour{-1, value}}; };
  const auto named = [](int entry, std::uint32_t value) { return TerminalInput{PaletteColour{entry, value}}; };
  const TerminalInput attributes{DeviceAttributes{}};
  struct Case {
    const char* what;
    std::vector<TerminalInput> answers;  // after the questions
    // The 24-bit form is what comes out while no learnt entry holds this colour.
    const char* blue_foreground;         // PC colour 1, 0x0000AA
  };
  // An unnamed colour belongs to the question whose attributes answer comes next. After three
  // attributes answers it is the fourth question's, entry 3, hence 33; after four it is entry 4's,
  // hence 34. Two colours in one turn contradict the scheme and neither counts.
  const Case cases[] = {
      {"no answer", {}, "38;2;0;0;170"},
      {"named", {named(4, 0x0000AA)}, "34"},
      {"named, not asked for", {named(20, 0x0000AA)}, "38;2;0;0;170"},
      {"named, one off", {named(4, 0x0000AB)}, "38;2;0;0;170"},
      {"a bright entry", {named(12, 0x0000AA)}, "94"},
      // tmux: each answer is known by the attributes that follow it.
      {"unnamed, the fifth question's",
       {attributes, attributes, attributes, attributes, colour(0x0000AA), attributes},
       "34"},
      {"unnamed, the fourth's", {attributes, attributes, attributes, colour(0x0000AA), attributes}, "33"},
      {"unnamed, attributes still to come",
       {attributes, attributes, attributes, attributes, colour(0x0000AA)},
       "38;2;0;0;170"},
      {"two unnamed before one attributes answer",
       {attributes, attributes, attributes, attributes, colour(0x0000AA), colour(0x0000AA), attributes},
       "38;2;0;0;170"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalAnswers answers;
    std::string questions;
    answers.ask_palette(questions);
    // An answer that teaches nothing, such as the one for entry 20, is still accepted as an
    // answer.
    for (const TerminalInput& answer : c.answers) EXPECT_TRUE(answers.take(answer));
    EXPECT_EQ(answers.palette().foreground(1), c.blue_foreground);
  }
  // Asked again (the program continued after a stop): forgotten until told again.
  TerminalAnswers answers;
  answer_all(answers, pc_at_ansi_places(), true);
  EXPECT_EQ(answers.palette().foreground(1), "34");
  std::string questions;
  // Asking clears what was learnt, so blue falls back to its 24 bits until new answers come.
  answers.ask_palette(questions);
  EXPECT_EQ(answers.palette().foreground(1), "38;2;0;0;170");
  EXPECT_TRUE(answers.awaiting());
  // The attributes request follows the colour question directly; its answer closes that question's
  // turn even if the terminal stays silent about the colour.
  EXPECT_NE(questions.find("\x1b]4;231;?\x1b\\\x1b[c"), std::string::npos);
}

// The cell size question owes an attributes answer of its own, in turn
// with the palette's: an unnamed colour before it is nobody's.
TEST(TerminalPaletteCodes, TheCellSizeQuestionTakesItsTurnAmongThePalettes) {
  TerminalAnswers answers;
  std::string questions;
  // Asked first, so the first attributes answer belongs to the cell size and the second to entry
  // 0.
  answers.ask_cell_size(questions);
  answers.ask_palette(questions);
  // Five bytes ask for the cell size and three for the attributes.
  EXPECT_EQ(questions.substr(0, 8), "\x1b[16t\x1b[c");
  EXPECT_TRUE(answers.take(platform::CellSize{10, 20}));
  EXPECT_TRUE(answers.take(PaletteColour{-1, 0x0000AA}));
  EXPECT_TRUE(answers.take(DeviceAttributes{}));  // the cell size's
  EXPECT_TRUE(answers.take(PaletteColour{-1, 0x000000}));
  EXPECT_TRUE(answers.take(DeviceAttributes{}));  // entry 0's
  EXPECT_EQ(answers.palette().foreground(0), "30");
  EXPECT_EQ(answers.palette().foreground(1), "38;2;0;0;170");
  EXPECT_EQ(answers.cell_width(), 10);
  EXPECT_EQ(answers.cell_height(), 20);
  // Keys are not answers: take() returns false and they remain the caller's to handle.
  EXPECT_FALSE(answers.take(platform::TypedCharacter{'x'}));
  EXPECT_FALSE(answers.take(platform::ExtendedKey{72}));
}

// Entries 0 to 7 have the codes 30 to 37, entries 8 to 15 the codes 90 to 97, and others need
// 38;5;n. Backgrounds are 10 higher. A colour no entry holds exactly keeps its 24 bits.
TEST(TerminalPaletteCodes, EachColourTakesTheShortestCodeWhoseEntryIsExactlyIt) {
  struct Case {
    const char* what;
    Entries entries;
    std::vector<std::string> foregrounds, backgrounds;  // PC 0, 1, 7, 8, 15
  };
  Entries only_cube = {};
  // Zero would mean a known black in every entry, so the table has to be filled before the two
  // known ones are set.
  only_cube.fill(kUnknown);
  only_cube[16] = 0x000000;
  only_cube[231] = 0xFFFFFF;
  // In the first two cases black is in entries 0 and 16, and 30 must win over 38;5;16; the last
  // case leaves the longer code as the one choice.
  const Case cases[] = {
      {"the PC's colours", pc_at_ansi_places(), {"30", "34", "37", "90", "97"}, {"40", "44", "47", "100", "107"}},
      {"xterm's",
       xterm_defaults(),
       {"30", "38;2;0;0;170", "38;2;170;170;170", "38;2;85;85;85", "97"},
       {"40", "48;2;0;0;170", "48;2;170;170;170", "48;2;85;85;85", "107"}},
      {"only the cube's black and white",
       only_cube,
       {"38;5;16", "38;2;0;0;170", "38;2;170;170;170", "38;2;85;85;85", "38;5;231"},
       {"48;5;16", "48;2;0;0;170", "48;2;170;170;170", "48;2;85;85;85", "48;5;231"}},
  };
  for (const Case& c : cases) {
    // Both ways of answering must teach the same palette.
    for (bool named : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.what << (named ? ", named" : ", unnamed"));
      TerminalAnswers answers;
      answer_all(answers, c.entries, named);
      const PaletteCodes& codes = answers.palette();
      // The same order as the expected codes in each case.
      const int pcs[] = {0, 1, 7, 8, 15};
      for (std::size_t at = 0; at < std::size(pcs); ++at) {
        EXPECT_EQ(codes.foreground(pcs[at]), c.foregrounds[at]) << "PC colour " << pcs[at];
        EXPECT_EQ(codes.background(pcs[at]), c.backgrounds[at]) << "PC colour " << pcs[at];
      }
    }
  }
}

// A 24-bit colour chafa gave a cell: a PC colour's own code, any other as
// its 24 bits, and the 24 bits on a terminal of 16 colours.
TEST(TerminalPaletteCodes, DirectColoursTakeTheCodeOfTheirPcColour) {
  TerminalAnswers answers;
  answer_all(answers, pc_at_ansi_places(), true);
  const PaletteCodes sixteen(platform::ColourDepth::ansi16);
  // The codes are held by reference. The PaletteCodes() made inside the braces lives as long as
  // the array, because this is brace initialisation of an aggregate.
  const struct {
    const PaletteCodes& codes;
    bool foreground;
    std::uint32_t colour;
    const char* code;
  } cases[] = {
      {answers.palette(), true, 0xAA0000, "31"},         {answers.palette(), false, 0x5555FF, "104"},
      {answers.palette(), true, 0x010203, "38;2;1;2;3"}, {PaletteCodes(), true, 0xAA0000, "38;2;170;0;0"},
      {sixteen, false, 0x0000AA, "48;2;0;0;170"},
  };
  for (const auto& c : cases) {
    std::string out;
    c.codes.append_direct(out, c.foreground, c.colour);
    EXPECT_EQ(out, c.code) << std::hex << c.colour;
  }
}

// The text screen in every pair of colours, and graphics frames of every
// colour with their texts, made with codes.
std::vector<std::string> frames_of_every_colour(const PaletteCodes& codes) {
  // The text screen comes first and the graphics frames after it; the test that plays them relies
  // on this order.
  std::vector<std::string> frames;
  {
    platform::TextCell cells[platform::kTextRows][platform::kTextColumns];
    for (int row = 0; row < platform::kTextRows; ++row) {
      for (int column = 0; column < platform::kTextColumns; ++column) {
        // The low four bits are the foreground and the rest one of 8 backgrounds: pair 37 is
        // colour 5 on colour 2. After 128 cells the pairs start over.
        const int pair = (row * platform::kTextColumns + column) % 128;
        cells[row][column] = {static_cast<std::uint8_t>('A' + column % 26), static_cast<std::uint8_t>(pair % 16),
                              static_cast<std::uint8_t>(pair / 16)};
      }
    }
    platform::ShownScreen shown;
    std::string out;
    platform::append_screen_update(out, shown, cells, platform::ScreenPlace{2, 3}, codes);
    frames.push_back(out);
  }
  // A writable array, since the environment holds plain char pointers and ends with a null one.
  char term[] = "TERM=xterm-256color";
  char* environment[] = {term, nullptr};
  const platform::TerminalProfile profile = platform::detect_terminal_profile(environment);
  // The comparison needs 24-bit frames as its base, so a profile of fewer colours would make it
  // meaningless.
  EXPECT_EQ(profile.text_depth, platform::ColourDepth::truecolor);
  EXPECT_TRUE(platform::start_graphics_renderer(environment, profile));
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(platform::kScreenWidth) * platform::kScreenHeight);
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      // Bands of every colour, lines of one pixel across them.
      picture[static_cast<std::size_t>(y) * platform::kScreenWidth + x] =
          static_cast<std::uint8_t>(y % 37 == 0 ? (x / 7) % 16 : (x % 53 == 0 ? 15 - y / 30 : (x / 40 + y / 60) % 16));
    }
  }
  static platform::GraphicsTexts texts{};  // large
  for (int colour = 0; colour < 16; ++colour) {
    // Each letter gets a row and column of its own, from row 5, column 2 to row 50, column 62, so
    // none covers another. The letter tells its colour, 'a' for 0 up to 'p' for 15.
    const int row = 5 + colour * 3;
    const int column = 2 + colour * 4;
    texts.glyphs[row][column] = {static_cast<std::int16_t>(column * platform::kGlyphSize),
                                 static_cast<std::int16_t>(row * platform::kGlyphSize),
                                 static_cast<std::uint8_t>('a' + colour), static_cast<std::uint8_t>(colour),
                                 static_cast<std::uint32_t>(colour + 1)};
  }
  // The texts outlive the call, so this and the loop above set the same values again and every
  // call draws the same frames.
  texts.next_order = 17;
  for (const platform::CellArea area :
       {platform::four_by_three_area(40, 100, 0, 0), platform::four_by_three_area(60, 200, 0, 0)}) {
    platform::GraphicsTextOverlay overlay;
    overlay.prepare(texts, platform::kScreenHeight, area);
    std::string out;
    // Picture, texts and areas are the same in every call, so frames from two calls can differ
    // through the codes alone.
    platform::append_graphics_frame(out, picture.data(), platform::kScreenHeight, area, 8, 16, true, codes, &overlay);
    frames.push_back(out);
  }
  platform::stop_graphics_renderer();
  return frames;
}

// Played into a terminal with the palette it announced, the frames in the
// codes learnt from it show every cell with the same character and colours
// as the frames in 24 bits, and are shorter.
TEST(TerminalPaletteCodes, FramesInTheShorterCodesShowWhatTheTwentyFourBitFramesShow) {
  // Codes that have learnt nothing write 24 bits, which makes these the frames to compare with.
  const std::vector<std::string> twenty_four_bit = frames_of_every_colour(PaletteCodes());
  Entries tmux_pc = pc_at_ansi_places();  // tmux 3.3 answers for its first eight alone
  // This also drops 16 and 231, so bright colours, white among them, must stay in 24 bits.
  for (int entry = 8; entry < 256; ++entry) tmux_pc[entry] = kUnknown;
  const struct {
    const char* what;
    Entries entries;
    bool named;
  } palettes[] = {
      {"the PC's colours", pc_at_ansi_places(), true},
      {"the PC's first eight, unnamed", tmux_pc, false},
      {"xterm's", xterm_defaults(), true},
  };
  for (const auto& palette : palettes) {
    TerminalAnswers answers;
    answer_all(answers, palette.entries, palette.named);
    const std::vector<std::string> shortened_frames = frames_of_every_colour(answers.palette());
    ASSERT_EQ(shortened_frames.size(), twenty_four_bit.size());
    for (std::size_t index = 0; index < twenty_four_bit.size(); ++index) {
      SCOPED_TRACE(testing::Message() << palette.what << ", frame " << index);
      Terminal direct, shortened;
      direct.entries = shortened.entries = palette.entries;
      direct.play(twenty_four_bit[index]);
      shortened.play(shortened_frames[index]);
      // Frames that had not used the shorter codes would match cell by cell too; the size shows
      // that they were used.
      EXPECT_LT(shortened_frames[index].size(), twenty_four_bit[index].size());
      int written = 0;
      int texts_shown = 0;  // the graphics' letters, each in its colour
      for (std::size_t cell = 0; cell < direct.cells.size(); ++cell) {
        ASSERT_EQ(shortened.cells[cell], direct.cells[cell])
            << "row " << cell / Terminal::kColumns << ", column " << cell % Terminal::kColumns;
        const Shown& shown = direct.cells[cell];
        written += !shown.glyph.empty();
        // Counts a letter when its foreground is the colour it stands for: 'c' must be shown in PC
        // colour 2.
        texts_shown += shown.glyph.size() == 1 && shown.glyph[0] >= 'a' && shown.glyph[0] <= 'p' &&
                       shown.foreground == rgb(shown.glyph[0] - 'a');
      }
      // Two empty terminals would also be equal, so enough cells must have been written.
      EXPECT_GT(written, 1000);
      // Frame 0 is the text screen, which has capital letters and none of the graphics' texts.
      if (index > 0) {
        EXPECT_EQ(texts_shown, 16);
      }
    }
  }
}

}  // namespace
