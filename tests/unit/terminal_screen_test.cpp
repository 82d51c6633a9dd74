// The text screen as escape sequences: played into a small terminal model,
// the output must give back the cells, and an update must only carry what
// changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/terminal/screen.h"

namespace {

using platform::ColourDepth;
using platform::kTextColumns;
using platform::kTextRows;
using platform::ScreenPlace;
using platform::ShownScreen;
using platform::TextCell;

using Cells = TextCell[kTextRows][kTextColumns];

// What a terminal shows: characters and the colour parameters in force when
// each was written.
struct Terminal {
  // Larger than the 25 by 80 text screen on purpose: with the place used below, the screen sits
  // inside the model with room on all sides, so text sent to a slightly wrong position is recorded
  // there instead of being lost.
  static constexpr int kRows = 40;
  static constexpr int kColumns = 100;
  char32_t characters[kRows][kColumns] = {};
  std::string colours[kRows][kColumns];
  int row = 0, column = 0;
  std::string colours_in_force;

  // The cursor and the colours in force survive between calls, as on a real terminal, so updates
  // have to be played in the order they were produced.
  void play(const std::string& out) {
    std::size_t at = 0;
    while (at < out.size()) {
      if (out[at] == '\x1b') {
        ASSERT_EQ(out[at + 1], '[');
        // A sequence ends at its first byte from 0x40 to 0x7E; digits and semicolons lie below
        // that range. For "\x1b[8;11H" the scan stops at H and the parameters are "8;11".
        std::size_t end = at + 2;
        while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7E)) ++end;
        ASSERT_LT(end, out.size());
        const std::string parameters = out.substr(at + 2, end - at - 2);
        if (out[end] == 'H') {
          // Positions are sent counting from 1 and kept here from 0, so "8;11" becomes row 7,
          // column 10.
          row = std::atoi(parameters.c_str()) - 1;
          column = std::atoi(parameters.c_str() + parameters.find(';') + 1) - 1;
        } else if (out[end] == 'm') {
          // The new parameters replace the old ones whole. A sequence that set only one of the two
          // colours would therefore fail the comparison in expect_shows, which wants both.
          colours_in_force = parameters;
        } else {
          ADD_FAILURE() << "unexpected sequence " << parameters << out[end];
        }
        at = end + 1;
        continue;
      }
      char32_t character = 0;
      const int size = platform::decode_utf8(out.data() + at, out.size() - at, &character);
      // Leaving here also keeps the loop finite, since a size of 0 would never move past the bad
      // byte.
      ASSERT_GT(size, 0) << "bad UTF-8 at " << at;
      // There is no wrapping at the right edge: a run that goes on past the last column fails
      // instead of continuing on the next row.
      ASSERT_TRUE(row >= 0 && row < kRows && column >= 0 && column < kColumns) << row << "," << column;
      characters[row][column] = character;
      colours[row][column] = colours_in_force;
      ++column;
      at += static_cast<std::size_t>(size);
    }
  }
};

void fill(Cells& cells, std::uint8_t character, std::uint8_t foreground, std::uint8_t background) {
  for (auto& line : cells) {
    for (auto& cell : line) cell = TextCell{character, foreground, background};
  }
}

// Untouched cells of the model hold character 0, which is never expected here, so a cell that no
// update ever wrote fails even if it should be blank.
void expect_shows(const Terminal& terminal, const Cells& cells, ScreenPlace place, ColourDepth depth) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = cells[row][column];
      const char32_t expected = cell.character == 0 ? U' ' : platform::cp437_to_unicode(cell.character);
      std::string expected_colours;
      platform::append_cell_colours(expected_colours, cell.foreground, cell.background, platform::PaletteCodes(depth));
      // Cuts the two bytes that open the sequence and the final m, leaving what play() stores:
      // "\x1b[97;44m" has 8 bytes, and the 5 from index 2 are "97;44".
      expected_colours = expected_colours.substr(2, expected_colours.size() - 3);
      const int at_row = place.top + row;
      const int at_column = place.left + column;
      ASSERT_EQ(static_cast<std::uint32_t>(terminal.characters[at_row][at_column]),
                static_cast<std::uint32_t>(expected))
          << "cell " << column + 1 << "," << row + 1;
      ASSERT_EQ(terminal.colours[at_row][at_column], expected_colours) << "cell " << column + 1 << "," << row + 1;
    }
  }
}

TEST(TerminalScreen, UpdatesBringTheTerminalToTheCellsAndCarryOnlyChanges) {
  for (ColourDepth depth : {ColourDepth::ansi16, ColourDepth::truecolor}) {
    const ScreenPlace place{7, 10};
    Cells cells;
    fill(cells, ' ', 15, 1);
    // Shown and terminal start afresh together for each depth; the update is worked out from the
    // one and played into the other, so they must describe the same screen throughout.
    ShownScreen shown;
    Terminal terminal;
    std::string out;
    platform::append_screen_update(out, shown, cells, place, platform::PaletteCodes(depth));
    terminal.play(out);
    expect_shows(terminal, cells, place, depth);

    // A menu line, a red-on-cyan bar, the glyphs of the formulas, a blank
    // code 0 and the bottom-right cell.
    const char* menu = "7) Salir...";
    for (int index = 0; menu[index]; ++index) cells[12][24 + index].character = static_cast<std::uint8_t>(menu[index]);
    for (int column = 24; column < 51; ++column) cells[5][column] = TextCell{' ', 4, 3};
    cells[21][20] = TextCell{0xFC, 15, 1};
    cells[21][24] = TextCell{0xFD, 15, 1};
    cells[3][0].character = 0;
    cells[24][79] = TextCell{0xDB, 14, 0};
    // Updates are appended, so without this the first one would be played again along with the
    // second.
    out.clear();
    platform::append_screen_update(out, shown, cells, place, platform::PaletteCodes(depth));
    terminal.play(out);
    expect_shows(terminal, cells, place, depth);

    // Nothing changed: nothing to send. One cell changed: a few bytes.
    out.clear();
    platform::append_screen_update(out, shown, cells, place, platform::PaletteCodes(depth));
    EXPECT_TRUE(out.empty());
    cells[14][40].character = '3';
    // The string is still empty from the check above, so its size is this update alone. In
    // truecolor that is about 8 bytes of move, 32 of colours and 1 of text, while sending the
    // whole screen again would take at least its 2000 characters.
    platform::append_screen_update(out, shown, cells, place, platform::PaletteCodes(depth));
    EXPECT_LT(out.size(), 60u);
    terminal.play(out);
    expect_shows(terminal, cells, place, depth);
  }
}

// The test above takes its expected colours from append_cell_colours itself, so a wrong palette
// would pass there; the literal strings here are what pin it.
TEST(TerminalScreen, PcColoursInTheTerminalsColours) {
  struct Case {
    int foreground, background;
    ColourDepth depth;
    const char* sequence;
  };
  // The PC and ANSI numberings swap red and blue: PC 1 is ANSI 4 and PC 4 is ANSI 1. Foregrounds
  // from 8 up move to the 90s, so 9 gives 94, while a background keeps only its low three bits, so
  // 9 counts as 1 and gives 44.
  const Case cases[] = {
      {15, 1, ColourDepth::ansi16, "\x1b[97;44m"},  // white on blue
      {4, 3, ColourDepth::ansi16, "\x1b[31;46m"},   // red on cyan
      {7, 0, ColourDepth::ansi16, "\x1b[37;40m"},
      {6, 6, ColourDepth::ansi16, "\x1b[33;43m"},  // brown
      {9, 5, ColourDepth::ansi16, "\x1b[94;45m"},
      {14, 9, ColourDepth::ansi16, "\x1b[93;44m"},  // background 9 shows blue
      {15, 1, ColourDepth::truecolor, "\x1b[38;2;255;255;255;48;2;0;0;170m"},
      {6, 4, ColourDepth::truecolor, "\x1b[38;2;170;85;0;48;2;170;0;0m"},
      {8, 7, ColourDepth::truecolor, "\x1b[38;2;85;85;85;48;2;170;170;170m"},
  };
  for (const Case& c : cases) {
    std::string out;
    platform::append_cell_colours(out, c.foreground, c.background, platform::PaletteCodes(c.depth));
    EXPECT_EQ(out, c.sequence) << c.foreground << " on " << c.background;
  }
}

}  // namespace
