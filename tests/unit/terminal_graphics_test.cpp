// The graphics screen in a terminal: the 4:3 area, a reduction that keeps
// thin lines, and chafa's symbols showing them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/pc/model.h"
#include "platform/terminal/graphics.h"

namespace {

using platform::CellArea;
using platform::kPalette;
using platform::kScreenHeight;
using platform::kScreenWidth;

TEST(TerminalGraphics, AreaIsTheLargestCentredFourByThree) {
  struct Cell {
    int width, height;
  };
  // A cell of 0 by 0 stands for a terminal that did not tell its cell size.
  for (Cell cell : {Cell{0, 0}, Cell{8, 16}, Cell{10, 22}, Cell{9, 9}}) {
    const int width = cell.width ? cell.width : 1;  // unknown: cells twice as tall as wide
    const int height = cell.height ? cell.height : 2;
    for (int rows : {20, 25, 40, 60}) {
      for (int columns : {60, 80, 100, 250}) {
        const CellArea area = platform::four_by_three_area(rows, columns, cell.width, cell.height);
        SCOPED_TRACE(testing::Message() << rows << "x" << columns << " cells of " << width << "x" << height);
        ASSERT_GE(area.top, 0);
        ASSERT_GE(area.left, 0);
        ASSERT_LE(area.top + area.rows, rows);
        ASSERT_LE(area.left + area.columns, columns);
        EXPECT_TRUE(area.rows == rows || area.columns == columns);  // nothing larger would fit
        // An odd number of spare rows cannot be split evenly: with 5 spare and 2 above, 5 - 4 = 1
        // is left over, and that much is allowed.
        EXPECT_LE(std::abs((rows - area.rows) - 2 * area.top), 1);
        EXPECT_LE(std::abs((columns - area.columns) - 2 * area.left), 1);
        // 4:3 to within one cell either way.
        const double across = static_cast<double>(area.columns) * width;
        const double down = static_cast<double>(area.rows) * height;
        EXPECT_NEAR(across * 3 / 4, down, height);
        // The same proportion checked from the other side, and for tall cells more strictly. With
        // cells of 8x16 the slack is 11.7 pixels across, which is 8.75 down, about half a cell.
        EXPECT_NEAR(down * 4 / 3, across, width * 4.0 / 3 + 1);
      }
    }
  }
}

TEST(TerminalGraphics, AreaShowsAtMostTwiceThePictureWhateverTheTerminalSays) {
  using platform::GraphicsOutput;
  struct Case {
    GraphicsOutput output;
    int across, down;  // of the picture one cell shows
  };
  // The limit in cells follows from what one cell shows. Twice a 640x480 picture is 1280x960, so
  // braille at 2x4 may use 640 columns and 240 rows, and sixels at 10x20 only 128 columns and 48
  // rows.
  for (const Case output : {Case{GraphicsOutput::braille, 2, 4}, Case{GraphicsOutput::half_blocks, 2, 2},
                            Case{GraphicsOutput::sixels, 10, 20}, Case{GraphicsOutput::kitty, 1, 1}}) {
    // 65535 is the most a 16-bit size can report, so the largest pair stands for a terminal whose
    // answer is absurd.
    for (int rows : {25, 40, 300, 65535}) {
      for (int columns : {80, 100, 1000, 65535}) {
        SCOPED_TRACE(testing::Message() << rows << "x" << columns << " output " << static_cast<int>(output.output));
        const CellArea area = platform::graphics_area(rows, columns, 10, 20, output.output);
        ASSERT_GE(area.top, 0);
        ASSERT_GE(area.left, 0);
        ASSERT_LE(area.top + area.rows, rows);
        ASSERT_LE(area.left + area.columns, columns);
        EXPECT_LE(area.columns * output.across, 2 * kScreenWidth);
        EXPECT_LE(area.rows * output.down, 2 * kScreenHeight);
        EXPECT_LE(std::abs((rows - area.rows) - 2 * area.top), 1);
        EXPECT_LE(std::abs((columns - area.columns) - 2 * area.left), 1);
        // Terminals of the usual sizes keep the area they always had.
        const CellArea whole = platform::four_by_three_area(rows, columns, 10, 20);
        // The limit may only act where it is exceeded. If the plain 4:3 area is already within it,
        // the result has to be that same area, position included.
        if (whole.columns * output.across <= 2 * kScreenWidth && whole.rows * output.down <= 2 * kScreenHeight) {
          EXPECT_TRUE(area.top == whole.top && area.left == whole.left && area.rows == whole.rows &&
                      area.columns == whole.columns);
        }
      }
    }
  }
}

// One palette index per pixel, row by row, starting out all black (index 0). set() does not check
// its coordinates, so callers stay inside the screen.
struct Picture {
  std::vector<std::uint8_t> indices = std::vector<std::uint8_t>(kScreenWidth * kScreenHeight, 0);
  void set(int x, int y, std::uint8_t colour) { indices[static_cast<std::size_t>(y) * kScreenWidth + x] = colour; }
};

TEST(TerminalGraphics, ReductionKeepsOnePixelLinesInTheirColour) {
  Picture picture;
  for (int x = 0; x < kScreenWidth; ++x) picture.set(x, 250, 14);   // yellow, across
  for (int y = 0; y < kScreenHeight; ++y) picture.set(321, y, 12);  // light red, down
  // Neither size divides the screen evenly (640 / 200 = 3.2), so target pixels cover uneven blocks
  // and a reduction that skipped source pixels could lose a line.
  const int width = 200;
  const int height = 152;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  platform::reduce_keeping_lines(picture.indices.data(), kScreenWidth, kScreenHeight, rgb.data(), width, height);
  // Turns a reduced pixel back into its palette index. A blend of two colours matches no entry and
  // gives -1, so averaging a line into its background fails the test.
  auto colour_at = [&](int x, int y) {
    const std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    for (int colour = 0; colour < 16; ++colour) {
      if (kPalette[colour].red == pixel[0] && kPalette[colour].green == pixel[1] && kPalette[colour].blue == pixel[2]) {
        return colour;
      }
    }
    return -1;
  };
  // The target pixels that contain the lines: 250 * 152 / 480 = 79 and 321 * 200 / 640 = 100,
  // rounded down.
  const int line_row = 250 * height / kScreenHeight;
  const int line_column = 321 * width / kScreenWidth;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x == line_column && y == line_row) continue;  // where they cross
      const int expected = x == line_column ? 12 : y == line_row ? 14 : 0;
      ASSERT_EQ(colour_at(x, y), expected) << "at " << x << "," << y;
    }
  }
}

TEST(TerminalGraphics, ReductionTakesTheCommonestColourOverBlack) {
  Picture picture;
  // One target pixel covers a 4x4 block: 3 blue, 2 green pixels, the rest black.
  for (int x : {0, 1, 2}) picture.set(x, 0, 1);
  // Black still has 11 of the 16 pixels. Blue has to win with 3, so black is passed over while any
  // other colour is present, and the colours left are ranked by count.
  for (int x : {0, 1}) picture.set(x, 1, 2);
  std::vector<std::uint8_t> rgb(160 * 120 * 3);
  platform::reduce_keeping_lines(picture.indices.data(), kScreenWidth, kScreenHeight, rgb.data(), 160, 120);
  EXPECT_EQ(rgb[0], kPalette[1].red);
  EXPECT_EQ(rgb[1], kPalette[1].green);
  EXPECT_EQ(rgb[2], kPalette[1].blue);
  // The next target pixel covers columns 4 to 7, where nothing was drawn. The three bytes together
  // give 0 only if each is 0.
  EXPECT_EQ(rgb[3] | rgb[4] | rgb[5], 0);
}

// The symbol rows of a frame, escape sequences taken out.
std::vector<std::u32string> symbol_rows(const std::string& out) {
  std::vector<std::u32string> rows;
  std::size_t at = 0;
  while (at < out.size()) {
    if (out[at] == '\x1b') {
      // The search for the final byte starts after the '[', which itself lies in the range of
      // final bytes and would end the sequence too soon.
      std::size_t end = at + 2;
      while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7E)) ++end;
      // A cursor move opens a new string, so the number of strings is the number of moves, and
      // text before the first move is left out.
      if (out[end] == 'H') rows.emplace_back();
      at = end + 1;
      continue;
    }
    char32_t character = 0;
    const int size = platform::decode_utf8(out.data() + at, out.size() - at, &character);
    // A size of 0 would never advance the loop, so bad input ends the reading here.
    if (size <= 0) {
      ADD_FAILURE() << "bad UTF-8";
      return rows;
    }
    if (!rows.empty()) rows.back() += character;
    at += static_cast<std::size_t>(size);
  }
  return rows;
}

// U+2800 is the braille cell with no dots and counts as empty, like a space.
bool has_dots(char32_t symbol) { return symbol > 0x2800 && symbol <= 0x28FF; }

// Draws a white line each way and expects dots in exactly the cells they cross. A lost line and
// stray dots both fail.
TEST(TerminalGraphics, BrailleShowsOnePixelLinesInEveryCellTheyCross) {
  // The environment is built by hand, ending in a null pointer as the real one does, so the
  // terminal running the tests has no influence on the profile.
  char term[] = "TERM=xterm-256color";
  char* environment[] = {term, nullptr};
  const platform::TerminalProfile profile = platform::detect_terminal_profile(environment);
  ASSERT_EQ(profile.graphics, platform::GraphicsOutput::braille);
  ASSERT_TRUE(platform::start_graphics_renderer(environment, profile));

  Picture picture;
  for (int x = 0; x < kScreenWidth; ++x) picture.set(x, 250, 15);
  for (int y = 0; y < kScreenHeight; ++y) picture.set(320, y, 15);
  const CellArea area = platform::four_by_three_area(40, 100, 0, 0);
  std::string out;
  platform::append_graphics_frame(out, picture.indices.data(), kScreenHeight, area, 8, 16, true,
                                  platform::PaletteCodes());
  const std::vector<std::u32string> rows = symbol_rows(out);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(area.rows));

  // A cell covers several pixels each way, so a line is found by scaling: column 320 of 640 falls
  // in the middle of the area.
  const int line_row = 250 * area.rows / kScreenHeight;
  const int line_column = 320 * area.columns / kScreenWidth;
  for (int row = 0; row < area.rows; ++row) {
    ASSERT_EQ(rows[row].size(), static_cast<std::size_t>(area.columns));
    for (int column = 0; column < area.columns; ++column) {
      const bool on_a_line = row == line_row || column == line_column;
      EXPECT_EQ(has_dots(rows[row][column]), on_a_line) << "cell " << column << "," << row;
    }
  }

  // The next frame rewrites only the rows that changed.
  picture.set(10, 10, 14);
  out.clear();
  // With the full-frame flag off, the output depends on the frame before. Pixel 10,10 lies in the
  // first row of cells, so a single cursor move is expected.
  platform::append_graphics_frame(out, picture.indices.data(), kScreenHeight, area, 8, 16, false,
                                  platform::PaletteCodes());
  EXPECT_EQ(symbol_rows(out).size(), 1u);
  platform::stop_graphics_renderer();
}

// What the terminal shows after the frames, cell by cell: each character
// with the colours in force when it was written, at the cursor, which moves
// and the colours change as the escape sequences say.
struct ShownCell {
  // The colours are kept as the text of their escape parameters, empty for the default. Two
  // spellings of one colour, such as "31" and "38;5;1", therefore count as different.
  std::string glyph, foreground, background;
  bool operator==(const ShownCell&) const = default;
};
using Screen = std::map<std::pair<int, int>, ShownCell>;

// Updates the two colours in place from one sequence's parameters, read left to right, so a later
// code overrides an earlier one.
void apply_rendition(const std::string& parameters, std::string& foreground, std::string& background) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = parameters.find(';', start)) != std::string::npos; start = end + 1) {
    fields.push_back(parameters.substr(start, end - start));
  }
  // The last field has no ';' after it. For an empty parameter list it is an empty string, which
  // atoi reads as 0, the reset.
  fields.push_back(parameters.substr(start));
  for (std::size_t at = 0; at < fields.size(); ++at) {
    const int code = std::atoi(fields[at].c_str());
    if (code == 38 || code == 48) {
      // An extended colour brings its own operands: "5" and an index, or "2" and three components.
      // They are skipped afterwards so they are not taken for codes: in "38;5;31" the 31 is an
      // index, not red.
      const std::size_t count = fields[at + 1] == "5" ? 2 : 4;
      std::string colour = fields[at];
      for (std::size_t part = 1; part <= count; ++part) colour += ";" + fields[at + part];
      (code == 38 ? foreground : background) = colour;
      at += count;
    } else if (code == 0) {
      foreground.clear();
      background.clear();
    } else if (code == 39) {
      foreground.clear();
    } else if (code == 49) {
      background.clear();
    } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
      foreground = fields[at];
    } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
      background = fields[at];
    } else {
      // Bold, reverse and other attributes are not modelled, so they are reported instead of being
      // silently left out of the comparison.
      ADD_FAILURE() << "an unexpected rendition " << code;
    }
  }
}

void apply_frame(const std::string& out, Screen& screen) {
  // Position and colours start afresh with each frame, so a frame has to place the cursor and set
  // its colours itself. Only the screen is carried from call to call.
  int row = -1, column = -1;
  std::string foreground, background;
  std::size_t at = 0;
  while (at < out.size()) {
    if (out.compare(at, 2, "\x1b[") == 0) {
      // Only digits and ';' are accepted as parameters, so a private sequence such as one with '?'
      // ends up in the failure below.
      std::size_t end = at + 2;
      while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
      const std::string parameters = out.substr(at + 2, end - at - 2);
      if (end < out.size() && out[end] == 'H') {
        std::sscanf(parameters.c_str(), "%d;%d", &row, &column);
      } else if (end < out.size() && out[end] == 'm') {
        apply_rendition(parameters, foreground, background);
      } else {
        ADD_FAILURE() << "an unexpected sequence at " << at;
      }
      at = end + 1;
      continue;
    }
    char32_t character = 0;
    const int size = platform::decode_utf8(out.data() + at, out.size() - at, &character);
    ASSERT_GT(size, 0) << "bad UTF-8";
    // Writing replaces what the cell showed before, and cells the frame does not mention keep
    // their content. That is how partial frames add up.
    screen[{row, column}] = {out.substr(at, static_cast<std::size_t>(size)), foreground, background};
    // Each character is taken to fill one column.
    ++column;
    at += static_cast<std::size_t>(size);
  }
}

// Frames that write only the cells whose pixels changed leave the terminal
// showing what one full frame of the last picture shows, character and
// colours, whatever changed.
TEST(TerminalGraphics, FramesOfChangedRowsAddUpToAFullFrame) {
  char term[] = "TERM=xterm-256color";
  char* environment[] = {term, nullptr};
  const platform::TerminalProfile profile = platform::detect_terminal_profile(environment);
  ASSERT_TRUE(platform::start_graphics_renderer(environment, profile));
  const CellArea area = platform::four_by_three_area(40, 100, 0, 0);
  struct Change {
    const char* what;
    int x0, y0, x1, y1;  // a filled box, inclusive
    std::uint8_t colour;
  };
  // The changes pile up on one picture. They include one that alters nothing, the first and last
  // pixel rows, where an edge could be missed, and finally black over everything, which has to
  // wipe out all earlier drawing.
  const Change changes[] = {
      {"a readout's cells", 0, 16, 79, 31, 15},
      {"one of its digits", 24, 16, 31, 31, 0},
      {"a line across", 0, 250, 639, 250, 14},
      {"a pixel", 333, 101, 333, 101, 12},
      {"the same colour again", 333, 101, 333, 101, 12},
      {"the last row", 0, 479, 639, 479, 9},
      {"the first row", 5, 0, 5, 0, 10},
      {"a tall band", 300, 40, 310, 470, 4},
      {"all black", 0, 0, 639, 479, 0},
  };
  Picture picture;
  Screen incremental;
  std::string out;
  // The first frame is a full one, giving the later partial frames a complete screen to build on.
  platform::append_graphics_frame(out, picture.indices.data(), kScreenHeight, area, 8, 16, true,
                                  platform::PaletteCodes());
  apply_frame(out, incremental);
  for (const Change& change : changes) {
    for (int y = change.y0; y <= change.y1; ++y) {
      for (int x = change.x0; x <= change.x1; ++x) picture.set(x, y, change.colour);
    }
    out.clear();
    platform::append_graphics_frame(out, picture.indices.data(), kScreenHeight, area, 8, 16, false,
                                    platform::PaletteCodes());
    apply_frame(out, incremental);
    out.clear();
    // The same picture is drawn again in full, onto an empty screen, as the reference for the
    // partial frame just applied.
    platform::append_graphics_frame(out, picture.indices.data(), kScreenHeight, area, 8, 16, true,
                                    platform::PaletteCodes());
    Screen whole;
    apply_frame(out, whole);
    EXPECT_TRUE(incremental == whole) << "after " << change.what;
    // The renderer's last frame was the full one, so the next partial frame builds on that. Taking
    // it over also keeps one mismatch from failing every later change.
    incremental = whole;
  }
  platform::stop_graphics_renderer();
}

}  // namespace
