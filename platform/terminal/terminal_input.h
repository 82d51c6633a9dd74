// What the terminal sends, read: its answers to the display's questions go
// to TerminalAnswers, its keys to the PC's keyboard.
#pragma once

#include "platform/shared/clock.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_answers.h"

namespace platform {

struct TerminalInputState {
  KeyDecoder decoder;
  Nanoseconds last_input = 0;
};

// Reads what has come and decodes it; keys go to the keyboard only when
// typing_shown (typing blind into a hidden screen helps nobody). Returns
// whether a cell size answer came.
bool read_terminal_input(TerminalInputState& input, TerminalAnswers& answers, bool typing_shown);

// How long a wait may sleep before bytes so far must be taken as typed
// (a lone Esc): -1 when none wait.
Nanoseconds time_to_pending_keys(const TerminalInputState& input);

// Sleeps until input comes, a signal wakes the program or a stop is
// pending, or timeout
// (nanoseconds, negative: none) passes. A terminal gone ends the program.
void wait_for_terminal_input(Nanoseconds timeout);

// Answers still on their way at the end would reach the shell as typed
// text: a moment for them, keys dropped.
void await_answers(TerminalInputState& input, TerminalAnswers& answers);

}  // namespace platform
