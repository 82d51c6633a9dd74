// The graphics' texts as terminal characters over a picture in symbols:
// where they go on cells of any size, and what the frames write so that the
// terminal shows them, and only them, over the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/cp437.h"
#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/text_overlay.h"

namespace {

using platform::CellArea;
using platform::model;
using platform::OverlayCharacter;

// The reset drops the texts and pixels of the previous case, so each drawing starts from an empty
// screen. A failed assertion leaves only this helper, not the test that called it.
void start_graphics() {
  unsetenv("CALCULO_GRAPHICS");
  platform::reset_pc();
  std::int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
  ASSERT_EQ(pc::graphresult(), pc::grOk);
}

void text(pc::Coord x, pc::Coord y, int colour, const char* what) {
  pc::setcolor(colour);
  pc::outtextxy(x, y, what);
}

// One row of placed characters: '.' where the picture shows, ' ' for a
// blank, '?' for a character beyond ASCII.
std::string row_of(const std::vector<OverlayCharacter>& characters, int columns, int row) {
  std::string shown;
  for (int column = 0; column < columns; ++column) {
    // The characters come as one flat list, row after row, so the caller must pass the same column
    // count that the texts were placed with.
    const OverlayCharacter& at = characters[static_cast<std::size_t>(row) * columns + column];
    // Code 0 means that no text claims the cell, which differs from a space: a space hides the
    // picture under it.
    shown += at.character == 0 ? '.' : at.character < 128 ? static_cast<char>(at.character) : '?';
  }
  return shown;
}

struct ExpectedRow {
  int row;
  std::string shown;  // from column 0; the rest of the row shows the picture
};

// The pixel screen is 640 by 480, so 107 by 40 cells are about 6 by 12 pixels each, narrower than
// an 8-pixel glyph, and 67 by 25 cells are about 9.6 by 19.2, wider than one. A character takes
// one cell either way, which is why texts in narrow cells end in blanks over the rest of their
// pixels.
TEST(TerminalGraphicsTexts, EachTextGoesWhereItsPixelsAreAndStaysReadable) {
  const struct {
    const char* what;
    int rows, columns;
    std::function<void()> draw;
    std::vector<ExpectedRow> expected;
  } cases[] = {
      {"words stay whole in cells narrower than glyphs, with their pixels' cells blanked",
       40,
       107,
       [] {
         // Seven glyphs of 8 pixels end at 56, just where "50" begins, so the two texts must read
         // on without a gap. Together they are 72 pixels wide, about twelve cells: nine characters
         // and three blanks.
         text(0, 470, 9, "Escala:");
         text(56, 470, 9, "50");
       },
       {{38, ""}, {39, "Escala:50   "}}},
      {"a space belongs to its text; pixels in the row above are blanked",
       40,
       107,
       [] { text(600, 260, 14, "eje X"); },
       {{21, std::string(100, '.') + "       "}, {22, std::string(100, '.') + "eje X  "}}},
      {"no letter is lost in cells wider than glyphs",
       25,
       67,
       [] { text(0, 0, 3, "ABCDEFGHIJ"); },
       {{0, "ABCDEFGHIJ"}}},
      {"the later of two texts over each other wins",
       40,
       107,
       [] {
         // Both texts fall in row 21 (253 / 12), one pixel apart. Nothing of the first may remain,
         // not even beside the second.
         text(100, 253, 2, "-2");
         text(101, 253, 2, "-1");
       },
       {{21, std::string(16, '.') + " -1 "}}},
      {"what falls beyond the right edge is left out",
       25,
       67,
       [] { text(560, 100, 2, "Tangentes"); },
       {{5, std::string(58, '.') + " Tangente"}}},
      {"the console's characters in their 8x16 cells",
       40,
       107,
       [] {
         pc::gotoxy(1, 2);
         pc::printf("%lf", -1.5);
       },
       {{0, ""}, {1, "            "}, {2, "-1.500000   "}, {3, ""}}},
      // Each line's pixels reach into the rows next to it: blanks there.
      {"lines of text closer than the cells are tall get a row each, near the bottom",
       38,
       100,
       [] {
         const char* legend[] = {"Cambio", "Maximo", "negativa", "positiva", "decrece", "crece"};
         for (int line = 0; line < 6; ++line) text(0, 415 + 11 * line, 5, legend[line]);
       },
       {{32, "Cambio  "},
        {33, "Maximo  "},
        {34, "negativa  "},
        {35, "positiva  "},
        {36, "decrece   "},
        {37, "crece  "}}},
      {"and near the top",
       38,
       100,
       [] {
         // The middles of these 8-pixel lines, at 216, 227 and 238, fall in rows 17, 17 and 18.
         // The expected rows are 17, 18 and 19, so the second and third lines each give way
         // downwards.
         text(1, 212, 14, "Maximo");
         text(1, 223, 14, "En este");
         text(1, 234, 14, "derivada");
       },
       {{16, "        "}, {17, "Maximo   "}, {18, "En este    "}, {19, "derivada   "}, {20, ""}}},
  };
  for (const auto& c : cases) {
    start_graphics();
    c.draw();
    const std::vector<OverlayCharacter> characters =
        platform::place_graphics_texts(model().graphics_texts, platform::kScreenHeight, c.rows, c.columns);
    // Checked before row_of indexes the list, which has one entry for every cell, with or without
    // text.
    ASSERT_EQ(characters.size(), static_cast<std::size_t>(c.rows) * c.columns);
    for (const ExpectedRow& expected : c.expected) {
      std::string wanted = expected.shown;
      // Padding to the full width makes the comparison cover the whole row, so a stray character
      // far to the right of the text fails too.
      wanted.resize(static_cast<std::size_t>(c.columns), '.');
      EXPECT_EQ(row_of(characters, c.columns, expected.row), wanted) << c.what << ", row " << expected.row;
    }
    pc::closegraph();
  }
  start_graphics();
  // The literal is UTF-8, but the placed character must be the PC's single code for it, 0xA0 in
  // code page 437.
  text(0, 0, 12, "á");
  const std::vector<OverlayCharacter> characters =
      platform::place_graphics_texts(model().graphics_texts, platform::kScreenHeight, 40, 107);
  EXPECT_EQ(characters[0], (OverlayCharacter{0xA0, 12})) << "the glyph's own code and colour";
  pc::closegraph();
}

// What a terminal shows after the frames: its characters and their
// foreground colours (as 24-bit values), from moves, colours and UTF-8 text.
struct Terminal {
  static constexpr int kRows = 40;
  static constexpr int kColumns = 100;
  std::u32string cells[kRows];
  std::uint32_t colours[kRows][kColumns] = {};
  // Starting from spaces, which is_symbol accepts, means that a cell no frame has written counts
  // as picture and not as text.
  Terminal() {
    for (auto& row : cells) row.assign(kColumns, U' ');
  }
  void apply(const std::string& out) {
    // Position and colour start over with each frame, so a frame has to set both itself and cannot
    // lean on what the previous one left in force.
    int row = 0, column = 0;
    std::uint32_t colour = 0;
    std::size_t at = 0;
    while (at < out.size()) {
      if (out[at] == '\x1b') {
        std::size_t end = at + 2;
        while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7E)) ++end;
        const std::string parameters = out.substr(at + 2, end - at - 2);
        // The comma operators keep both decrements under the if; they turn positions counted from
        // 1 into indexes from 0.
        if (out[end] == 'H') std::sscanf(parameters.c_str(), "%d;%d", &row, &column), --row, --column;
        unsigned red, green, blue;
        // Reads a foreground only where it opens the sequence. The scan stops after blue, so a
        // background that follows is ignored, and other colour sequences leave the colour as it
        // was.
        if (out[end] == 'm' && std::sscanf(parameters.c_str(), "38;2;%u;%u;%u", &red, &green, &blue) == 3) {
          colour = red << 16 | green << 8 | blue;
        }
        at = end + 1;
        continue;
      }
      char32_t character = 0;
      const int size = platform::decode_utf8(out.data() + at, out.size() - at, &character);
      ASSERT_GT(size, 0) << "bad UTF-8";
      if (row >= 0 && row < kRows && column >= 0 && column < kColumns) {
        cells[row][column] = character;
        colours[row][column] = colour;
      }
      ++column;
      at += static_cast<std::size_t>(size);
    }
  }
};

// The range is the Unicode block of Braille patterns, one for each combination of eight dots.
// Letters and digits fall outside it, so this tells the picture from leftover text.
bool is_symbol(char32_t character) { return character == U' ' || (character >= 0x2800 && character <= 0x28FF); }

// One overlay and one terminal live through all the frames, and each frame is judged by what the
// earlier ones left on the terminal, so the steps below depend on their order.
TEST(TerminalGraphicsTexts, FramesShowTheTextsOverThePictureAndFollowTheirChanges) {
  // Only TERM is given, so the variables of the machine running the test cannot change the
  // detected profile. The list ends with a null pointer, as an environment does.
  char term[] = "TERM=xterm-256color";
  char* environment[] = {term, nullptr};
  const platform::TerminalProfile profile = platform::detect_terminal_profile(environment);
  ASSERT_EQ(profile.graphics, platform::GraphicsOutput::braille);
  ASSERT_TRUE(platform::start_graphics_renderer(environment, profile));
  const CellArea area = platform::four_by_three_area(Terminal::kRows, Terminal::kColumns, 0, 0);
  platform::GraphicsTextOverlay overlay;
  Terminal terminal;
  // The overlay is prepared first, with the same area, because the frame that follows is written
  // from the characters it has placed. The bytes are also returned, so a caller can check that
  // nothing was sent.
  auto frame = [&](bool full) {
    overlay.prepare(model().graphics_texts, platform::kScreenHeight, area);
    std::string out;
    platform::append_graphics_frame(out, &model().pixels[0][0], platform::kScreenHeight, area, 8, 16, full,
                                    platform::PaletteCodes(), &overlay);
    terminal.apply(out);
    return out;
  };
  // Pixel row 24 is the middle of the console's second line, which covers rows 16 to 31.
  const int readout_row = area.top + 24 * area.rows / platform::kScreenHeight;
  auto readout_shown = [&](int length) { return terminal.cells[readout_row].substr(area.left, length); };

  start_graphics();
  // A line across the whole width, well below the readout, that the later changes must leave
  // unbroken.
  for (int x = 0; x < platform::kScreenWidth; ++x) model().pixels[100][x] = 8;
  pc::gotoxy(1, 2);
  pc::printf("%lf", 1.25);
  frame(true);
  EXPECT_EQ(readout_shown(9), U"1.250000 ");
  EXPECT_EQ(terminal.colours[readout_row][area.left], 0xFFFFFFu) << "the readout is white";

  // Nothing changed: nothing is written.
  EXPECT_EQ(frame(false), "");

  // A text over pixels of its own colour changes no pixel, but shows.
  for (int y = 300; y < 316; ++y) std::memset(&model().pixels[y][200], 4, 40);
  // Sends the red block by itself first. The X drawn next lies wholly inside it and in its colour,
  // so the pixels stay equal and only the overlay can cause the next frame to write.
  frame(false);
  text(204, 304, 4, "X");
  // The glyph starts at 204, 304 and is 8 pixels each way, so 208, 308 is its middle; scaling that
  // point gives the cell where the X must be.
  const int x_row = area.top + 308 * area.rows / platform::kScreenHeight;
  const int x_column = area.left + 208 * area.columns / platform::kScreenWidth;
  frame(false);
  EXPECT_EQ(terminal.cells[x_row][x_column], U'X');
  EXPECT_EQ(terminal.colours[x_row][x_column], 0xAA0000u);

  // A shorter readout, then blanks over it: the picture comes back where
  // characters went away, and the line through row 100 stays whole.
  pc::gotoxy(1, 2);
  pc::printf("%lf", -0.5);
  frame(false);
  // The new reading has nine characters against eight before, so the blank after the first one
  // must be overwritten too.
  EXPECT_EQ(readout_shown(9), U"-0.500000");
  pc::gotoxy(1, 2);
  pc::printf("         ");
  frame(false);
  for (int column = area.left; column < area.left + 9; ++column) {
    EXPECT_TRUE(is_symbol(terminal.cells[readout_row][column])) << "column " << column;
  }
  const int line_row = area.top + 100 * area.rows / platform::kScreenHeight;
  for (int column = area.left; column < area.left + area.columns; ++column) {
    // Strictly above U+2800, the pattern without dots: each cell of the row must show at least one
    // dot of the line, and a space fails as well.
    ASSERT_GT(terminal.cells[line_row][column], U'\x2800') << "the line at column " << column;
  }

  // A new graphics screen: every character goes with it.
  start_graphics();
  // Deliberately not a full frame: the X still on the terminal has to be removed by the update
  // alone.
  frame(false);
  for (int row = area.top; row < area.top + area.rows; ++row) {
    for (int column = area.left; column < area.left + area.columns; ++column) {
      ASSERT_TRUE(is_symbol(terminal.cells[row][column])) << "cell " << column << "," << row;
    }
  }
  pc::closegraph();
  platform::stop_graphics_renderer();
}

}  // namespace
