// The terminal's modes and the signals. While the program runs the terminal
// is in raw input and shows the alternate screen; on every way out (an
// ending signal, a hang-up, Ctrl+C) and on every stop (from outside, or by
// the terminal's suspend key) it is given back as it was first, and after a
// stop it is taken again. What is written goes out a whole control string
// at a time, so that a signal never leaves the terminal inside one.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Reads the modes to give back at the end; false, with errno, if it cannot.
bool save_terminal_modes();
// Opens the pipe through which the signal handlers wake a wait for input;
// false, with errno, if it cannot.
bool open_wake_pipe();
// What gives the screen back besides the modes: the sequence that removes
// pictures text cannot overwrite (graphics_erase_sequence()), then the
// colours, the cursor, line wrap and the shell's screen.
void prepare_restore(std::string_view erase_pictures);
// A handler for every signal whose default ends the program, but those that
// whoever started it had ignored; and for the resize and the continue. A
// stop waits for take_stop.
void install_signal_handlers();

// Raw input; false, with errno, if the terminal refuses. The caller writes
// what enters the alternate screen.
bool enter_raw_mode();
// Gives the terminal back, if it is ours. Safe in a signal handler.
void restore_terminal();

// Writes whole sequences, a control string at a time; stops if a signal gave
// the terminal back meanwhile (a stop), since the rest would land on the
// shell's screen as text and the next frame draws anyway.
void write_all(const char* data, std::size_t length);

// Ctrl+C as a byte (raw input turns off the terminal's own signals): ends
// the program as SIGINT would, the terminal given back first.
[[noreturn]] void interrupt();
// The terminal's own suspend and quit characters (Ctrl+Z and Ctrl+\ unless
// stty says otherwise) do what the terminal would have done with them;
// false for any other code.
bool signal_character(int code);

// A stop from outside is pending. take_stop gives the terminal back and
// stops, unless a continue has come since; either way the terminal is then
// to be taken again (take_resume).
bool stop_pending();
void take_stop();
// Readable while a stop is pending, for a wait for input to watch.
int stop_descriptor();

// A resize signal came since the last take_resize.
bool resize_pending();
bool take_resize();
// A continue came since the last take_resume (after a stop, or none).
bool resume_pending();
// Takes a continue: the modes the terminal has now are the ones to give back
// at the end, unless they are still the program's own (continued without
// having been stopped). The caller enters the terminal again.
bool take_resume();

// What a wait for input watches for the handlers' wake-ups, and empties.
int wake_descriptor();
void drain_wakes();

}  // namespace platform
