// The PC text console: cells, cursor, colours, formatted output, line input
// with echo, and the key reads.
#include "platform/pc/console.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/pc/attach.h"
#include "platform/pc/cp437.h"
#include "platform/pc/graphics.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/six_decimals.h"
#include "platform/pc/text_over_graphics.h"

namespace {

using platform::DisplayModel;
using platform::kTextColumns;
using platform::kTextRows;
using platform::model_as_it_stands;

// Graphics mode shows 30 rows of 8x16 cells.
constexpr int kGraphicsTextRows = platform::kScreenHeight / platform::kCellHeight;

// ---- the typed line --------------------------------------------------------

constexpr int kLineCapacity = 126;  // characters a typed line can hold

// What the console keeps beside the screen: the typed line, the state of
// the key reads and the scrolls.
struct ConsoleState {
  std::uint8_t pending[kLineCapacity + 1] = {};  // the line and its line feed
  int pending_length = 0;
  int pending_next = 0;  // first character not yet taken by scanf
  bool last_out_of_range = false;
  // Whether the next code is the scan code of a key whose 0 was already read.
  bool scan_code_next = false;
  // Text-mode scrolls so far, so that Backspace finds its echo after a scroll.
  long scroll_count = 0;
  // Whether the keys now go into a typed line rather than to getch.
  bool line_being_typed = false;
  // Whether the readout over the graphics is left out.
  bool readouts_hidden = false;
};
ConsoleState console;

// ---- output ----------------------------------------------------------------

enum class Colours { in_force, keep_cells };
enum class LineFeed { keeps_column, to_column_one };

int screen_rows() { return model_as_it_stands().graphics_mode ? kGraphicsTextRows : kTextRows; }

void scroll_up() {
  DisplayModel& m = model_as_it_stands();
  std::memmove(&m.cells[0][0], &m.cells[1][0], sizeof m.cells[0] * (kTextRows - 1));
  for (auto& cell : m.cells[kTextRows - 1]) cell = platform::TextCell{' ', m.foreground, m.background};
  ++console.scroll_count;
}

void next_row() {
  DisplayModel& m = model_as_it_stands();
  if (m.cursor_row < screen_rows()) {
    ++m.cursor_row;
  } else if (!m.graphics_mode) {
    scroll_up();
  }
}

void put_character(std::uint8_t code, Colours colours, LineFeed line_feed) {
  DisplayModel& m = model_as_it_stands();
  switch (code) {
    case '\n':
      if (line_feed == LineFeed::to_column_one) m.cursor_column = 1;
      next_row();
      return;
    case '\r': m.cursor_column = 1; return;
    case '\a': return;
    case '\b':
      if (m.cursor_column > 1) --m.cursor_column;
      return;
    default: break;
  }
  if (m.graphics_mode) {
    platform::put_graphics_text_cell(m.cursor_column, m.cursor_row, code);
  } else {
    platform::TextCell& cell = m.cells[m.cursor_row - 1][m.cursor_column - 1];
    cell.character = code;
    if (colours == Colours::in_force) {
      cell.foreground = m.foreground;
      cell.background = m.background;
    }
  }
  if (m.cursor_column < kTextColumns) {
    ++m.cursor_column;
  } else {
    m.cursor_column = 1;
    next_row();
  }
}

bool is_control(std::uint8_t code) { return code == '\n' || code == '\r' || code == '\a' || code == '\b'; }

enum class Controls { possible, none };  // none: digits, signs and letters only

void put_characters(const std::uint8_t* codes, std::size_t count, Colours colours, LineFeed line_feed,
                    Controls controls) {
  DisplayModel& m = model_as_it_stands();
  // The readout's case, the same cells as one at a time: a run of
  // characters that ends before the last column of a graphics row.
  const bool one_run = m.graphics_mode && count < static_cast<std::size_t>(kTextColumns - m.cursor_column + 1) &&
                       (controls == Controls::none || std::none_of(codes, codes + count, is_control));
  if (one_run) {
    platform::put_graphics_text(m.cursor_column, m.cursor_row, codes, static_cast<int>(count));
    m.cursor_column += static_cast<int>(count);
    return;
  }
  for (std::size_t index = 0; index < count; ++index) put_character(codes[index], colours, line_feed);
}

// The readout's format, formatted without the C library's printf.
bool is_one_double(const char* format) {
  return format[0] == '%' && format[1] == 'l' && format[2] == 'f' && format[3] == '\0';
}

// The length of the readout's text without making it, where that is plain:
// the whole digits, the point and six decimals, after a sign. A magnitude
// from 10^(k-1) on and below 10^k - 0.000001 has k whole digits however it
// rounds; nearer 10^k, rounding can add a digit. 0 otherwise.
int plain_readout_length(double value) {
  constexpr double kPlainBelow[] = {9.999999, 99.999999, 999.999999, 9999.999999, 99999.999999};
  const double magnitude = std::fabs(value);
  if (magnitude < kPlainBelow[0]) return std::signbit(value) ? 9 : 8;  // the usual case, at once
  if (magnitude < 10) return 0;
  double power = 10;
  for (int digits = 2; digits <= 5; ++digits) {
    power *= 10;
    if (magnitude < kPlainBelow[digits - 1]) return (std::signbit(value) ? 1 : 0) + digits + 7;
    if (magnitude < power) return 0;
  }
  return 0;
}

// A readout over the graphics, for a display that does not read the
// graphics texts: it may wait, unformatted, for the next one to cover it.
bool readout_may_wait(double value, int* length) {
  const DisplayModel& m = model_as_it_stands();
  if (!m.graphics_mode || platform::attached_display().reads_graphics_texts) return false;
  *length = plain_readout_length(value);
  return *length != 0 && m.cursor_column + *length <= kTextColumns;  // on one row, as a run
}

// What every formatted write ends with: the screen changed, its cells only.
void written(std::size_t count, const std::uint8_t* codes, Colours colours, LineFeed line_feed, Controls controls) {
  put_characters(codes, count, colours, line_feed, controls);
  platform::mark_changed_without_pixels();
  if (model_as_it_stands().graphics_mode) platform::attached_display().graphics_text_written();
}

// printf("%lf", value) formatted and written. Apart from the waiting
// readout's path, which then needs no stack frame for the text.
[[gnu::noinline]] int write_formatted_double(double value, Colours colours, LineFeed line_feed) {
  // ASCII only, so the text is its own CP437.
  std::uint8_t codes[platform::kSixDecimalsCapacity];
  const int count = platform::format_six_decimals(value, reinterpret_cast<char*>(codes));
  written(static_cast<std::size_t>(count), codes, colours, line_feed, Controls::none);
  return count;
}

// printf("%lf", value): the abscissa readout of every sweep step, so kept
// apart from the general formatting, and left waiting where it may, or
// left out where readouts are hidden.
int write_one_double(double value, Colours colours, LineFeed line_feed) {
  DisplayModel& m = model_as_it_stands();
  // A sweep's readout over the last one, where that one waits: the same
  // changes counted as below, two at once.
  if (const int length = plain_readout_length(value);
      platform::replace_waiting_readout(m.cursor_column, m.cursor_row, value, length, 2)) {
    m.cursor_column += length;
    platform::attached_display().graphics_text_written();
    return length;
  }
  // Hidden, nothing waits: the one path of a hidden readout.
  if (console.readouts_hidden && m.graphics_mode) return 0;
  if (int length = 0; readout_may_wait(value, &length)) {
    platform::put_graphics_readout(m.cursor_column, m.cursor_row, value, length);
    m.cursor_column += length;
    platform::mark_changed_without_pixels();
    platform::attached_display().graphics_text_written();
    return length;
  }
  return write_formatted_double(value, colours, line_feed);
}

int write_formatted(Colours colours, LineFeed line_feed, const char* format, va_list arguments) {
  char text[1024];
  int length = std::vsnprintf(text, sizeof text, format, arguments);
  if (length < 0) return length;
  if (length >= static_cast<int>(sizeof text)) length = sizeof text - 1;
  std::uint8_t codes[sizeof text];
  const std::size_t count = platform::utf8_to_cp437(text, length, codes, sizeof codes);
  written(count, codes, colours, line_feed, Controls::possible);
  return static_cast<int>(count);
}

// ---- line input ------------------------------------------------------------

int read_key() {
  std::optional<int> code = platform::take_key();
  while (!code) {
    platform::attached_display().wait_for_key();
    code = platform::take_key();
  }
  console.scan_code_next = !console.scan_code_next && *code == 0;
  return *code;
}

// Types one line with echo into the pending buffer, as DOS did for stdin.
void type_line() {
  struct EchoPlace {
    int column, row;
    long scrolls;
  };
  EchoPlace places[kLineCapacity];
  console.pending_length = 0;
  console.pending_next = 0;
  console.line_being_typed = true;
  for (;;) {
    // A key without a character types nothing, also when getch already took
    // its first code and left only the scan code.
    const bool scan_code = console.scan_code_next;
    const int key = read_key();
    if (scan_code) continue;
    if (key == 0) {
      read_key();
      continue;
    }
    if (key == platform::kKeyEnter) {
      console.line_being_typed = false;
      console.pending[console.pending_length++] = '\n';
      put_character('\n', Colours::keep_cells, LineFeed::to_column_one);
      platform::mark_changed_without_pixels();
      return;
    }
    if (key == platform::kKeyBackspace) {
      if (console.pending_length == 0) continue;
      const EchoPlace place = places[--console.pending_length];
      const int row = place.row - static_cast<int>(console.scroll_count - place.scrolls);
      if (row >= 1) {
        DisplayModel& m = model_as_it_stands();
        m.cursor_column = place.column;
        m.cursor_row = row;
        put_character(' ', Colours::keep_cells, LineFeed::to_column_one);
        m.cursor_column = place.column;
        m.cursor_row = row;
        platform::mark_changed_without_pixels();
      }
      continue;
    }
    const bool is_text = key >= ' ' || key == platform::kKeyTab;
    if (!is_text || key == 0x7F || console.pending_length == kLineCapacity) continue;
    places[console.pending_length] =
        EchoPlace{model_as_it_stands().cursor_column, model_as_it_stands().cursor_row, console.scroll_count};
    console.pending[console.pending_length++] = static_cast<std::uint8_t>(key);
    put_character(key == platform::kKeyTab ? ' ' : static_cast<std::uint8_t>(key), Colours::keep_cells,
                  LineFeed::to_column_one);
    platform::mark_changed_without_pixels();
  }
}

bool is_blank(std::uint8_t code) {
  return code == ' ' || code == '\t' || code == '\n' || code == '\r' || code == '\v' || code == '\f';
}
bool is_digit(std::uint8_t code) { return code >= '0' && code <= '9'; }

// Skips blanks and line ends, typing new lines as needed, so that at least
// one non-blank character is pending.
void skip_blanks() {
  for (;;) {
    if (console.pending_next == console.pending_length) type_line();
    while (console.pending_next < console.pending_length && is_blank(console.pending[console.pending_next]))
      ++console.pending_next;
    if (console.pending_next < console.pending_length) return;
  }
}

bool read_integer(std::int16_t* target) {
  int at = console.pending_next;
  bool negative = false;
  if (console.pending[at] == '+' || console.pending[at] == '-') negative = console.pending[at++] == '-';
  if (!is_digit(console.pending[at])) return false;
  long value = 0;
  bool too_large = false;
  for (; is_digit(console.pending[at]); ++at) {
    value = value * 10 + (console.pending[at] - '0');
    if (value > 32768) {
      value = 32768;
      too_large = true;
    }
  }
  if (negative) value = -value;
  if (value > 32767) {
    value = 32767;
    too_large = true;
  }
  console.last_out_of_range = too_large;
  *target = static_cast<std::int16_t>(value);
  console.pending_next = at;
  return true;
}

bool read_float(float* target) {
  const char* start = reinterpret_cast<const char*>(console.pending) + console.pending_next;
  const std::size_t length =
      platform::scanf_real_length(std::string_view(start, console.pending_length - console.pending_next));
  if (length == 0) return false;
  char text[kLineCapacity + 2];
  std::memcpy(text, start, length);
  text[length] = '\0';
  errno = 0;
  const float value = std::strtof(text, nullptr);
  console.last_out_of_range = !std::isfinite(value);
  *target = value;
  console.pending_next += static_cast<int>(length);
  return true;
}

}  // namespace

namespace pc {

void clrscr() {
  DisplayModel& m = model_as_it_stands();
  for (auto& row : m.cells) {
    for (auto& cell : row) cell = platform::TextCell{' ', m.foreground, m.background};
  }
  m.cursor_column = 1;
  m.cursor_row = 1;
  platform::mark_changed_without_pixels();
}

void gotoxy(int column, int row) {
  if (column < 1 || column > kTextColumns || row < 1 || row > screen_rows()) return;
  model_as_it_stands().cursor_column = column;
  model_as_it_stands().cursor_row = row;
  platform::mark_changed_without_pixels();
}

int wherex() { return model_as_it_stands().cursor_column; }
int wherey() { return model_as_it_stands().cursor_row; }

void textcolor(int color) { model_as_it_stands().foreground = static_cast<std::uint8_t>(color & 15); }
void textbackground(int color) { model_as_it_stands().background = static_cast<std::uint8_t>(color & 7); }

int cprintf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int count = is_one_double(format)
                        ? write_one_double(va_arg(arguments, double), Colours::in_force, LineFeed::keeps_column)
                        : write_formatted(Colours::in_force, LineFeed::keeps_column, format, arguments);
  va_end(arguments);
  return count;
}

int printf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int count = is_one_double(format)
                        ? write_one_double(va_arg(arguments, double), Colours::keep_cells, LineFeed::to_column_one)
                        : write_formatted(Colours::keep_cells, LineFeed::to_column_one, format, arguments);
  va_end(arguments);
  return count;
}

int print_six_decimals(double value) { return write_one_double(value, Colours::keep_cells, LineFeed::to_column_one); }

int scanf(const char* format, ...) {
  while (*format == ' ') ++format;
  const bool integer = std::strncmp(format, "%d", 2) == 0;
  const bool real = std::strncmp(format, "%f", 2) == 0;
  if (!integer && !real) return 0;
  va_list arguments;
  va_start(arguments, format);
  skip_blanks();
  console.last_out_of_range = false;
  const bool converted =
      integer ? read_integer(va_arg(arguments, std::int16_t*)) : read_float(va_arg(arguments, float*));
  va_end(arguments);
  return converted ? 1 : 0;
}

bool scanf_out_of_range() { return console.last_out_of_range; }

void discard_pending_input() {
  console.pending_length = 0;
  console.pending_next = 0;
}

int getch() { return read_key(); }

int kbhit() {
  platform::attached_display().poll_keys();
  return platform::key_waiting() ? 1 : 0;
}

long take_quiet_kbhits(long most) {
  if (most <= 0 || platform::key_waiting()) return 0;
  const auto take_quiet_polls = platform::attached_display().take_quiet_polls;
  return take_quiet_polls != nullptr ? take_quiet_polls(most) : 0;
}

char* itoa(int value, char* buffer, int radix) {
  if (radix < 2 || radix > 36) {
    buffer[0] = '\0';
    return buffer;
  }
  char digits[40];
  int count = 0;
  const bool negative = value < 0 && radix == 10;
  unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    const unsigned digit = magnitude % radix;
    digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    magnitude /= radix;
  } while (magnitude != 0);
  int at = 0;
  if (negative) buffer[at++] = '-';
  while (count > 0) buffer[at++] = digits[--count];
  buffer[at] = '\0';
  return buffer;
}

}  // namespace pc

namespace platform {

bool typing_line() { return console.line_being_typed; }

void wipe_typed_echo(int row, int echo_column) {
  const int cursor_row = pc::wherey();
  if (cursor_row == row && pc::wherex() == echo_column) return;
  pc::gotoxy(echo_column, row);
  pc::printf("%*s", kTextColumns - echo_column + 1, "");
  for (int below = row + 1; below < cursor_row; ++below) {
    pc::gotoxy(1, below);
    pc::printf("%*s", kTextColumns, "");
  }
}

std::size_t scanf_real_length(std::string_view text) {
  auto digit_at = [&](std::size_t at) { return at < text.size() && is_digit(static_cast<std::uint8_t>(text[at])); };
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  int digits = 0;
  for (; digit_at(at); ++at) ++digits;
  if (at < text.size() && text[at] == '.') {
    for (++at; digit_at(at); ++at) ++digits;
  }
  if (digits == 0) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent_at = at + 1;
    if (exponent_at < text.size() && (text[exponent_at] == '+' || text[exponent_at] == '-')) ++exponent_at;
    if (digit_at(exponent_at)) {
      for (at = exponent_at; digit_at(at); ++at) {
      }
    }
  }
  return at;
}

void hide_readouts(bool hidden) { console.readouts_hidden = hidden; }

void reset_console_state() { console = ConsoleState{}; }

}  // namespace platform
