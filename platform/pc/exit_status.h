// How the program ends: one status for each kind of ending, and one way to
// end with a message.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Every exit of the program names one of these.
enum ExitStatus : int {
  // Option 7, the window closed, or an option did its work.
  kExitSuccess = 0,
  // The work could not be done: graphics mode not entered, the roots not
  // found, or a fault of the program itself.
  kExitFailed = 1,
  // Refused before or while running: a bad key script, setting or option,
  // a script, snapshot or picture that cannot be read or written, or no
  // display that can be opened.
  kExitBadInput = 2,
  // The key script ended while the program waited for a key.
  kExitScriptEnded = 3,
  // The screen went away under the program: the desktop's connection lost,
  // the terminal hung up.
  kExitDisplayLost = 4,
  // Plus a signal's number: ended by that signal, as a shell reports it
  // (where its own default action did not end the program first).
  kExitSignalled = 128,
};

// text as it may appear in a line of standard error: characters that
// control a terminal (line breaks, escapes, C1 controls) and bytes that are
// not UTF-8 are written as \n, \t, \e or \xNN, so that a value taken from
// outside can neither split the line nor change the terminal.
std::string printable_line(std::string_view text);

// The most characters of a value given (an argument, a word or a line of a
// file, a setting) that a message quotes.
inline constexpr std::size_t kMostQuotedCharacters = 60;

// A value the user gave as every message shows it: whole when it has at
// most kMostQuotedCharacters characters, else its first ones and "…", so
// that a huge value gives a short line; and as printable_line writes it,
// so that no byte of it (a NUL, a line break, an escape) cuts the message
// off or speaks to the terminal. A character is one of UTF-8 (a byte that
// is not UTF-8 counts as one); a value is never cut inside a character.
std::string shown_value(std::string_view value);
// The same between double quotes: "value".
std::string quoted_value(std::string_view value);

// One line on standard error: "calculo: ", the message formatted as by
// printf, and a newline, written at once.
void complain(const char* format, ...) __attribute__((format(printf, 1, 2)));

// complain, then std::exit(status), so that the display gives back what it
// changed.
[[noreturn]] void die(ExitStatus status, const char* format, ...) __attribute__((format(printf, 2, 3)));

// die for where std::exit may not run again (inside an atexit handler):
// standard output is flushed and the program ends at once.
[[noreturn]] void die_at_once(ExitStatus status, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace platform
