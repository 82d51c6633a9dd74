// The PC text console and keyboard, under the names the program was written
// against. They live in namespace pc so that nothing shadows the C library:
// the program calls pc::printf, never ::printf.
//
// Texts are given as UTF-8 and stored on the screen as CP437.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pc {

// Every cell becomes a blank in the colours in force; cursor to (1, 1).
void clrscr();
// Moves the cursor; positions outside the screen are ignored.
void gotoxy(int column, int row);
// Where the cursor stands: its column and its row.
int wherex();
int wherey();
void textcolor(int color);       // 0-15
void textbackground(int color);  // taken modulo 8

// Writes in the colours in force; a line feed keeps the column.
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Keeps the colours the cells already have; a line feed goes to column 1.
// Both wrap after column 80 and scroll below row 25. In graphics mode both
// draw into the framebuffer, white on black, in the 8x16 cell of the cursor.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf("%lf", value) without the variadic call: the abscissa readout of
// every sweep step.
int print_six_decimals(double value);

// Reads standard input as C's line-buffered stdin on the PC console: when
// characters are needed and none are pending, a line is typed with echo.
// Supports exactly one conversion: "%d" into a std::int16_t, "%f" into a
// float. Returns the number of conversions (0 when no number was found; the
// characters then stay pending).
int scanf(const char* format, ...);
// Whether the number that the last successful scanf read lay beyond the
// range of its type (it was then stored saturated: 32767, -32768, or an
// infinite float).
bool scanf_out_of_range();
// Throws away whatever is still pending of the typed line.
void discard_pending_input();

// Waits for a key and returns its code without echo; a key without a
// character gives 0, then its scan code at the next call.
int getch();
// Non-zero while a key is waiting; does not take it.
int kbhit();
// Up to most kbhit calls that would all return 0 and change nothing, made
// at once when the display can tell; returns how many (0: call kbhit).
long take_quiet_kbhits(long most);

// Decimal (or other radix, 2-36) text of value into buffer, as the PC's
// stdlib did; returns buffer.
char* itoa(int value, char* buffer, int radix);

}  // namespace pc

namespace platform {
// Whether scanf is typing a line: the keys then go into it, with echo.
bool typing_line();

// Blanks what a refused line reading echoed at a prompt whose typing starts
// at (echo_column, row): that row from the echo column on, and every row
// the typing went on to (a long line wraps, Enter moves down) up to the row
// above the cursor. A reading that took only characters still pending from
// an earlier line echoed nothing: the cursor still stands at the echo
// column, and nothing is blanked.
void wipe_typed_echo(int row, int echo_column);

// How many characters from the start of text "%f" takes as its number: an
// optional sign, digits with an optional point and at least one digit, and
// an exponent only where a digit follows its e and sign. 0: none.
std::size_t scanf_real_length(std::string_view text);

// Whether the abscissa readout over the graphics (one "%lf" alone, as
// pc::print_six_decimals writes it, in graphics mode) is left out: neither
// formatted nor drawn, so every pixel is as if it had never come. For
// pictures for paper; off at start.
void hide_readouts(bool hidden);

// The console's own state as at start: no typed line, no scrolls. Part of
// reset_pc (platform/pc/reset.h).
void reset_console_state();
}  // namespace platform
