// The terminal's size in cells and the pixels of one cell: as its size
// (TIOCGWINSZ) says, or else as the terminal answered the cell size
// question (terminal_answers.h).
#pragma once

#include "platform/pc/model.h"
#include "platform/terminal/terminal_answers.h"

namespace platform {

struct TerminalSize {
  int rows = kTextRows;
  int columns = kTextColumns;
  int cell_width = 0;  // pixels, 0 when the terminal does not say
  int cell_height = 0;
  bool size_gives_pixels = false;  // the size holds the pixels, and answers are not needed

  // Too small for the text screen.
  bool too_small() const { return rows < kTextRows || columns < kTextColumns; }
};

// The size now. Where it holds no pixels, a cell size answered before
// stays until the next answer: a resize seldom changes the cells.
TerminalSize read_terminal_size(const TerminalAnswers& answers);

// Takes the cell size just answered, where the size holds no pixels; true
// if the cells changed.
bool take_cell_size_answer(TerminalSize& size, const TerminalAnswers& answers);

}  // namespace platform
