// The text screen in a terminal: the escape sequences that bring what the
// terminal shows up to date with the 80x25 cells, writing only the cells
// that changed.
#pragma once

#include <string>

#include "platform/pc/model.h"
#include "platform/terminal/palette_codes.h"

namespace platform {

// What the terminal shows of the text screen, as far as we wrote it.
struct ShownScreen {
  TextCell cells[kTextRows][kTextColumns];
  bool valid = false;  // false: nothing known, the next update writes every cell
};

// Where the 80x25 cells sit in the terminal (0-based terminal row and column
// of the top-left cell).
struct ScreenPlace {
  int top;
  int left;
};

// The Select Graphic Rendition that shows a PC foreground (0-15) and
// background (0-7).
void append_cell_colours(std::string& out, int foreground, int background, const PaletteCodes& codes);

// Appends what turns shown into cells, and records it in shown. Leaves the
// colours of the last cell written in force; the cursor is left anywhere.
void append_screen_update(std::string& out, ShownScreen& shown, const TextCell (&cells)[kTextRows][kTextColumns],
                          ScreenPlace place, const PaletteCodes& codes);

// Moves the terminal cursor to a text position (column, row from 1).
void append_cursor_position(std::string& out, ScreenPlace place, int column, int row);

// Cursor to a 0-based terminal row and column.
void append_move(std::string& out, int row, int column);

// The request for a larger window, in a terminal of columns x rows too
// small for the screen: one line, cut to the width.
void append_resize_request(std::string& out, int columns, int rows);

// The text screen's rows as plain text, each ended by CR LF, without the
// blanks at the end of each row and the blank rows at the end: what stays in
// the shell's view once the program has ended.
void append_text_left(std::string& out, const TextCell (&cells)[kTextRows][kTextColumns]);

}  // namespace platform
