/*
 * Turns the difference between the wanted cells and the recorded ones into escape sequences
 * appended to a string. append_screen_update groups the changes of a row into runs, moves the
 * cursor to each run and states colours only where they differ from the last it wrote. The record
 * is updated while the string is built, not when it is sent, so the caller must deliver the whole
 * string or set shown.valid to false.
 */
#include "platform/terminal/screen.h"

#include <cstdio>

#include "platform/pc/cp437.h"

namespace platform {

namespace {

// PC colour order (blue is 1) against ANSI order (red is 1).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Unchanged cells up to this many between two changes are written again:
// cheaper than a cursor move.
constexpr int kRewriteGap = 6;

bool same_cell(const TextCell& a, const TextCell& b) {
  return a.character == b.character && a.foreground == b.foreground && a.background == b.background;
}

void append_number(std::string& out, int value) {
  char digits[12];
  const int length = std::snprintf(digits, sizeof digits, "%d", value);
  out.append(digits, static_cast<std::size_t>(length));
}

void append_rgb(std::string& out, const Rgb& colour) {
  append_number(out, colour.red);
  out += ';';
  append_number(out, colour.green);
  out += ';';
  append_number(out, colour.blue);
}

}  // namespace

void append_cell_colours(std::string& out, int foreground, int background, ColourDepth depth) {
  // The masks keep both values inside the colour tables; a background of 9 becomes 1.
  foreground &= 15;
  background &= 7;
  out += "\x1b[";
  if (depth == ColourDepth::truecolor) {
    out += "38;2;";
    append_rgb(out, kPalette[foreground]);
    out += ";48;2;";
    append_rgb(out, kPalette[background]);
  } else {
    // Foreground 14 gives 90 + kAnsiOfPc[6] = 93, background 1 gives 40 + 4 = 44.
    append_number(out, (foreground < 8 ? 30 : 90) + kAnsiOfPc[foreground & 7]);
    out += ';';
    append_number(out, 40 + kAnsiOfPc[background]);
  }
  out += 'm';
}

void append_move(std::string& out, int row, int column) {
  out += "\x1b[";
  append_number(out, row + 1);
  out += ';';
  append_number(out, column + 1);
  out += 'H';
}

void append_cursor_position(std::string& out, ScreenPlace place, int column, int row) {
  // With top 2, text row 1 becomes terminal row 2, which append_move sends as 3.
  append_move(out, place.top + row - 1, place.left + column - 1);
}

void append_screen_update(std::string& out, ShownScreen& shown, const TextCell (&cells)[kTextRows][kTextColumns],
                          ScreenPlace place, ColourDepth depth) {
  int colours_in_force = -1;  // foreground * 8 + background, -1 when unknown
  for (int row = 0; row < kTextRows; ++row) {
    int column = 0;
    while (column < kTextColumns) {
      if (shown.valid && same_cell(shown.cells[row][column], cells[row][column])) {
        ++column;
        continue;
      }
      // A run of changes, taking in short stretches of unchanged cells.
      int end = column + 1;
      // Each change found restarts the count: after a change at column 10, one at 17 joins the
      // run, one at 18 starts another.
      for (int probe = end; probe < kTextColumns && probe - end <= kRewriteGap; ++probe) {
        if (!shown.valid || !same_cell(shown.cells[row][probe], cells[row][probe])) end = probe + 1;
      }
      append_move(out, place.top + row, place.left + column);
      for (; column < end; ++column) {
        const TextCell& cell = cells[row][column];
        const int colours = (cell.foreground & 15) * 8 + (cell.background & 7);
        if (colours != colours_in_force) {
          append_cell_colours(out, cell.foreground, cell.background, depth);
          colours_in_force = colours;
        }
        const char32_t character = cell.character == 0 ? U' ' : cp437_to_unicode(cell.character);
        append_utf8(out, character);
        shown.cells[row][column] = cell;
      }
    }
  }
  // Set only after the last row, since until then it makes every cell count as changed.
  shown.valid = true;
}

}  // namespace platform
