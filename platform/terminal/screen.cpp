/*
 * Builds the terminal output for the text screen by comparing the wanted cells with a record of
 * those already sent. append_screen_update walks each row, gathers changes into runs, and for each
 * run sends a cursor move, then colours and characters, updating the record as it goes. The
 * functions only append to a string, so the record holds true only if the caller really writes
 * that string out.
 */
#include "platform/terminal/screen.h"

#include <cstdio>
#include <string_view>

#include "platform/pc/cp437.h"
#include "platform/pc/utf8.h"

namespace platform {

namespace {

// Unchanged cells up to this many between two changes are written again:
// cheaper than a cursor move.
constexpr int kRewriteGap = 6;

bool same_cell(const TextCell& a, const TextCell& b) {
  return a.character == b.character && a.foreground == b.foreground && a.background == b.background;
}

void append_number(std::string& out, int value) {
  // Room for the longest int, "-2147483648", and its ending zero.
  char digits[12];
  const int length = std::snprintf(digits, sizeof digits, "%d", value);
  out.append(digits, static_cast<std::size_t>(length));
}

}  // namespace

void append_cell_colours(std::string& out, int foreground, int background, const PaletteCodes& codes) {
  out += "\x1b[";
  out += codes.foreground(foreground & 15);
  out += ';';
  out += codes.background(background & 7);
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
  // Positions here count from 1 and append_move counts from 0: row 1 with top 2 is terminal row 2,
  // sent as 3.
  append_move(out, place.top + row - 1, place.left + column - 1);
}

void append_screen_update(std::string& out, ShownScreen& shown, const TextCell (&cells)[kTextRows][kTextColumns],
                          ScreenPlace place, const PaletteCodes& codes) {
  // Backgrounds stay below 8, so each pair has its own number: 7 on 1 is 57. Unknown at the start
  // of each call, so the first cell written always sends its colours.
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
      // end moves only past a changed cell, so a run never finishes on unchanged ones. With
      // changes at columns 10 and 17 the six between are rewritten; with 10 and 18 a second run
      // starts.
      for (int probe = end; probe < kTextColumns && probe - end <= kRewriteGap; ++probe) {
        if (!shown.valid || !same_cell(shown.cells[row][probe], cells[row][probe])) end = probe + 1;
      }
      append_move(out, place.top + row, place.left + column);
      for (; column < end; ++column) {
        const TextCell& cell = cells[row][column];
        const int colours = (cell.foreground & 15) * 8 + (cell.background & 7);
        if (colours != colours_in_force) {
          append_cell_colours(out, cell.foreground, cell.background, codes);
          colours_in_force = colours;
        }
        const char32_t character = cell.character == 0 ? U' ' : cp437_to_unicode(cell.character);
        append_utf8(out, character);
        shown.cells[row][column] = cell;
      }
    }
  }
  // Set only after the last row: until then an unknown record must count every cell as different,
  // whatever it holds.
  shown.valid = true;
}

void append_resize_request(std::string& out, int columns, int rows) {
  char line[128];
  std::snprintf(line, sizeof line, "Agrande la ventana a %dx%d o más (ahora mide %dx%d)", kTextColumns, kTextRows,
                columns, rows);
  // Cut without splitting a character.
  const std::string_view text(line);
  std::size_t length = 0;
  for (int characters = 0; length < text.size() && characters < columns; ++characters) {
    length = utf8_character_end(text, length);
  }
  // The colours are reset before the clear, which may fill with the background in force. This
  // wipes the screen without touching any ShownScreen, so the caller has to mark its record
  // invalid before the next update.
  out += "\x1b[0m\x1b[2J\x1b[?25l";
  append_move(out, 0, 0);
  out.append(text.substr(0, length));
}

void append_text_left(std::string& out, const TextCell (&cells)[kTextRows][kTextColumns]) {
  const auto blank_row = [&](int row) {
    for (const TextCell& cell : cells[row]) {
      if (cell.character != ' ' && cell.character != 0 && cell.character != 0xFF) return false;
    }
    return true;
  };
  // Ends at -1 for a blank screen, and then nothing is written.
  int last_row = kTextRows - 1;
  while (last_row >= 0 && blank_row(last_row)) --last_row;
  for (int row = 0; row <= last_row; ++row) {
    int end = kTextColumns;
    while (end > 0 && (cells[row][end - 1].character == ' ' || cells[row][end - 1].character == 0)) --end;
    for (int column = 0; column < end; ++column) {
      const std::uint8_t code = cells[row][column].character;
      append_utf8(out, code == 0 ? U' ' : cp437_to_unicode(code));
    }
    out += "\r\n";
  }
}

}  // namespace platform
