#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/pc/cp437.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/shared/clock.h"
#include "platform/shared/pace.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/text_overlay.h"

extern char** environ;

namespace platform {

namespace {

constexpr Nanoseconds kTextFrameInterval = kSecond / 30;
constexpr Nanoseconds kSymbolFrameInterval = kSecond / 20;
constexpr Nanoseconds kPixelFrameInterval = kSecond / 10;  // whole pictures are heavy to send
constexpr Nanoseconds kInputInterval = 5 * kMillisecond;   // how often kbhit looks at the terminal

constexpr int kInput = STDIN_FILENO;
constexpr int kOutput = STDOUT_FILENO;

// ---- terminal state, shared with the signal handlers ------------------------

struct termios saved_modes;
struct termios raw_modes;                    // what enter_terminal sets
volatile sig_atomic_t terminal_changed = 0;  // raw mode and alternate screen are on
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
int wake_pipe[2] = {-1, -1};  // the handlers wake a blocked key wait through it

// Written by the handlers, so kept in a fixed buffer.
char restore_sequence[96];
std::size_t restore_length = 0;

constexpr const char* kEnterSequence = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";

bool opened = false;

// ---- what the terminal shows ------------------------------------------------

TerminalProfile profile;
int terminal_rows = kTextRows;
int terminal_columns = kTextColumns;
int cell_width = 0;  // pixels, 0 when the terminal does not say
int cell_height = 0;
bool too_small = false;

ShownScreen shown;
bool screen_known = false;  // false: clear and draw everything at the next present
bool shown_graphics = false;
std::uint64_t presented_generation = 0;
Nanoseconds next_frame = 0;
std::string frame;
std::uint8_t picture[kPictureCapacity];
GraphicsTextOverlay graphics_texts;

// ---- input ------------------------------------------------------------------

KeyDecoder decoder;
Nanoseconds last_input = 0;
Nanoseconds next_input_check = 0;

// ---- pace -------------------------------------------------------------------

ReadoutPace readouts;

void write_all(const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(kOutput, data, length);
    if (written > 0) {
      data += written;
      length -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      struct pollfd ready = {kOutput, POLLOUT, 0};
      poll(&ready, 1, 100);
    } else {
      return;  // the terminal is gone; nothing more can be shown
    }
  }
}

// ---- entering and leaving ---------------------------------------------------

// Safe in a signal handler: only write and tcsetattr.
void restore_terminal() {
  if (!terminal_changed) return;
  terminal_changed = 0;
  std::size_t left = restore_length;
  const char* data = restore_sequence;
  while (left > 0) {
    const ssize_t written = write(kOutput, data, left);
    if (written > 0) {
      data += written;
      left -= static_cast<std::size_t>(written);
    } else if (!(written < 0 && errno == EINTR)) {
      break;
    }
  }
  tcsetattr(kInput, TCSANOW, &saved_modes);
}

bool enter_terminal() {
  struct termios raw = saved_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;  // reads return at once with what is there
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(kInput, TCSANOW, &raw) != 0) return false;
  raw_modes = raw;
  terminal_changed = 1;
  write_all(kEnterSequence, std::strlen(kEnterSequence));
  screen_known = false;
  return true;
}

void build_restore_sequence() {
  // A signal can cut a frame short inside a sixel or kitty picture: the
  // string terminator first ends it.
  const std::string sequence =
      "\x1b\\" + std::string(graphics_erase_sequence()) + "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
  restore_length = sequence.size() < sizeof restore_sequence ? sequence.size() : sizeof restore_sequence;
  std::memcpy(restore_sequence, sequence.data(), restore_length);
}

void wake_key_wait() {
  const int saved_errno = errno;
  if (wake_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

// The way out for every signal that ends the program: the terminal first,
// then the signal's own default action, so the exit status tells of it.
void on_ending_signal(int signal_number) {
  restore_terminal();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
}

void on_resize(int) {
  resized = 1;
  wake_key_wait();
}

void install_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

// Stopped from outside: give the terminal back while stopped, take it again
// on the way on.
void on_stop(int) {
  const int saved_errno = errno;
  restore_terminal();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  // Continued.
  install_handler(SIGTSTP, on_stop);
  resumed = 1;
  wake_key_wait();
  errno = saved_errno;
}

// Continued, after any stop: a SIGSTOP cannot be caught, and the shell that
// brings the program back may have set its own modes meanwhile.
void on_continue(int) {
  resumed = 1;
  wake_key_wait();
}

void install_signal_handlers() {
  constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
  for (int signal_number : kEnding) install_handler(signal_number, on_ending_signal);
  install_handler(SIGWINCH, on_resize);
  install_handler(SIGTSTP, on_stop);
  install_handler(SIGCONT, on_continue);
}

// Ctrl+C reaches the program as a byte, because raw input turns off the
// terminal's own signals; it ends the program as SIGINT would.
[[noreturn]] void interrupt() {
  restore_terminal();
  signal(SIGINT, SIG_DFL);
  raise(SIGINT);
  std::_Exit(130);
}

// ---- presenting -------------------------------------------------------------

void read_terminal_size() {
  struct winsize size;
  if (ioctl(kOutput, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    terminal_rows = size.ws_row;
    terminal_columns = size.ws_col;
    cell_width = size.ws_xpixel > 0 ? size.ws_xpixel / size.ws_col : 0;
    cell_height = size.ws_ypixel > 0 ? size.ws_ypixel / size.ws_row : 0;
  } else {
    terminal_rows = kTextRows;
    terminal_columns = kTextColumns;
    cell_width = 0;
    cell_height = 0;
  }
  too_small = terminal_rows < kTextRows || terminal_columns < kTextColumns;
}

void append_resize_request(std::string& out) {
  char line[128];
  std::snprintf(line, sizeof line, "Agrande la ventana a %dx%d o más (ahora mide %dx%d)", kTextColumns, kTextRows,
                terminal_columns, terminal_rows);
  // One line, cut to the width without splitting a character.
  std::size_t length = 0;
  for (int characters = 0; line[length] != '\0' && characters < terminal_columns; ++characters) {
    ++length;
    while ((static_cast<unsigned char>(line[length]) & 0xC0) == 0x80) ++length;
  }
  out += "\x1b[0m\x1b[2J\x1b[?25l";
  append_move(out, 0, 0);
  out.append(line, length);
}

Nanoseconds frame_interval() {
  if (!model().graphics_mode) return kTextFrameInterval;
  const bool pixels = profile.graphics == GraphicsOutput::sixels || profile.graphics == GraphicsOutput::kitty ||
                      profile.graphics == GraphicsOutput::iterm2;
  return pixels ? kPixelFrameInterval : kSymbolFrameInterval;
}

void present() {
  const DisplayModel& m = model();
  frame.clear();
  if (resized) {
    resized = 0;
    read_terminal_size();
    screen_known = false;
  }
  if (too_small) {
    if (screen_known) return;  // the request is on screen already
    append_resize_request(frame);
    screen_known = true;
    shown.valid = false;
  } else {
    const bool full = !screen_known || m.graphics_mode != shown_graphics;
    if (full) {
      if (shown_graphics) frame += graphics_erase_sequence();
      frame += "\x1b[0m\x1b[2J";
      shown.valid = false;
    }
    frame += "\x1b[?25l";
    if (m.graphics_mode) {
      const bool symbols =
          profile.graphics == GraphicsOutput::braille || profile.graphics == GraphicsOutput::half_blocks;
      const CellArea area = symbols ? four_by_three_area(terminal_rows, terminal_columns, cell_width, cell_height)
                                    // A picture that reaches the last row would scroll the screen.
                                    : four_by_three_area(terminal_rows - 1, terminal_columns, cell_width, cell_height);
      const int height = render_picture(picture);
      // Pixels show the texts as they are; symbols make blobs of them.
      if (symbols) graphics_texts.prepare(m.graphics_texts, height, area, profile.text_depth);
      append_graphics_frame(frame, picture, height, area, cell_width > 0 ? cell_width : 8,
                            cell_height > 0 ? cell_height : 16, full, symbols ? &graphics_texts : nullptr);
      frame += "\x1b[0m";
    } else {
      const ScreenPlace place{(terminal_rows - kTextRows) / 2, (terminal_columns - kTextColumns) / 2};
      append_screen_update(frame, shown, m.cells, place, profile.text_depth);
      append_cursor_position(frame, place, m.cursor_column, m.cursor_row);
      frame += "\x1b[?25h";
    }
    shown_graphics = m.graphics_mode;
    screen_known = true;
  }
  write_all(frame.data(), frame.size());
  presented_generation = m.generation;
}

bool needs_present() { return resized || presented_generation != model().generation || !screen_known; }

// ---- keys -------------------------------------------------------------------

void deliver(const TerminalKey* keys, int count) {
  for (int index = 0; index < count; ++index) {
    const TerminalKey& key = keys[index];
    if (key.kind == TerminalKey::Kind::interrupt) interrupt();
    if (too_small) continue;  // typing blind into a hidden screen helps nobody
    if (key.kind == TerminalKey::Kind::extended) {
      push_extended_key(key.code);
    } else {
      push_key(key.code);
    }
  }
}

bool same_modes(const struct termios& one, const struct termios& other) {
  return one.c_iflag == other.c_iflag && one.c_oflag == other.c_oflag && one.c_cflag == other.c_cflag &&
         one.c_lflag == other.c_lflag && one.c_cc[VMIN] == other.c_cc[VMIN] && one.c_cc[VTIME] == other.c_cc[VTIME];
}

// The terminal's modes now are the ones to give back at the end, unless
// they are still our own (continued without having been stopped).
void take_back_terminal_if_resumed() {
  if (!resumed) return;
  resumed = 0;
  struct termios current;
  if (tcgetattr(kInput, &current) == 0 && !same_modes(current, raw_modes)) saved_modes = current;
  enter_terminal();
  read_terminal_size();
}

// Reads what the terminal has sent and turns it into keys.
void read_input() {
  take_back_terminal_if_resumed();
  std::uint8_t bytes[256];
  TerminalKey keys[kKeysPerByte];
  for (;;) {
    const ssize_t count = read(kInput, bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    last_input = monotonic_now();
    for (ssize_t index = 0; index < count; ++index) deliver(keys, decode_key_byte(decoder, bytes[index], keys));
    if (count < static_cast<ssize_t>(sizeof bytes)) break;
  }
  if (key_decoder_waiting(decoder) && monotonic_now() - last_input >= kLoneEscapeMilliseconds * kMillisecond) {
    deliver(keys, flush_key_decoder(decoder, keys));
  }
}

void drain_wake_pipe() {
  char bytes[64];
  while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

// Sleeps until input comes, a signal wakes us, or the timeout (nanoseconds,
// negative: none) passes.
void wait_for_input(Nanoseconds timeout) {
  struct pollfd watched[2] = {{kInput, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
  struct timespec limit;
  if (timeout >= 0) {
    limit.tv_sec = static_cast<time_t>(timeout / kSecond);
    limit.tv_nsec = static_cast<long>(timeout % kSecond);
  }
  const int ready = ppoll(watched, 2, timeout >= 0 ? &limit : nullptr, nullptr);
  if (ready <= 0) return;
  if (watched[1].revents & POLLIN) drain_wake_pipe();
  if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    restore_terminal();
    std::fprintf(stderr, "calculo: the terminal has gone away\n");
    std::_Exit(kExitDisplayLost);
  }
}

// Keys and frames while the program runs: cheap unless it is time.
void keep_up(Nanoseconds time) {
  read_input();
  if (needs_present() && time >= next_frame) {
    present();
    next_frame = time + frame_interval();
  }
}

}  // namespace

bool terminal_open() {
  if (!isatty(kInput) || !isatty(kOutput)) {
    std::fprintf(stderr, "calculo: the terminal display needs a terminal on standard input and output\n");
    return false;
  }
  const char* terminal_type = std::getenv("TERM");
  if (!terminal_type || !*terminal_type || std::strcmp(terminal_type, "dumb") == 0) {
    std::fprintf(stderr, "calculo: the terminal display needs a terminal that takes escape sequences, and TERM is %s\n",
                 terminal_type && *terminal_type ? terminal_type : "not set");
    return false;
  }
  readouts.start();
  if (tcgetattr(kInput, &saved_modes) != 0) {
    std::fprintf(stderr, "calculo: cannot read the terminal's settings: %s\n", std::strerror(errno));
    return false;
  }
  if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    std::fprintf(stderr, "calculo: cannot make a pipe: %s\n", std::strerror(errno));
    return false;
  }
  profile = detect_terminal_profile(environ);
  if (!start_graphics_renderer(environ, profile)) {
    std::fprintf(stderr, "calculo: chafa cannot describe this terminal\n");
    return false;
  }
  build_restore_sequence();
  frame.reserve(1 << 16);
  install_signal_handlers();
  if (!enter_terminal()) {
    std::fprintf(stderr, "calculo: cannot set the terminal to raw input: %s\n", std::strerror(errno));
    return false;
  }
  read_terminal_size();
  opened = true;
  present();
  return true;
}

void terminal_poll_keys() {
  const Nanoseconds time = monotonic_now();
  if (time < next_input_check && !resized && !resumed) return;
  next_input_check = time + kInputInterval;
  keep_up(time);
}

void terminal_wait_for_key() {
  for (;;) {
    read_input();
    if (key_waiting()) return;
    if (needs_present()) {
      present();
      next_frame = monotonic_now() + frame_interval();
    }
    Nanoseconds timeout = -1;
    if (key_decoder_waiting(decoder)) {
      timeout = last_input + kLoneEscapeMilliseconds * kMillisecond - monotonic_now();
      if (timeout < 0) timeout = 0;
    }
    wait_for_input(timeout);
  }
}

void terminal_graphics_text_written() {
  terminal_poll_keys();
  if (!readouts.paced()) return;
  Nanoseconds time = monotonic_now();
  const Nanoseconds due = readouts.next_due(time);
  // Sleep off the lead, still reading keys: a key press must cut the sweep
  // short at once.
  while (!key_waiting() && due - time >= kSmallestSleep) {
    Nanoseconds until = due - time;
    if (needs_present() && next_frame - time < until) until = next_frame > time ? next_frame - time : 0;
    wait_for_input(until);
    time = monotonic_now();
    keep_up(time);
  }
}

void terminal_shutdown() {
  if (!opened) return;
  opened = false;
  const bool text_left = !model().graphics_mode;
  restore_terminal();
  stop_graphics_renderer();
  if (!text_left) return;
  // What the program left on its text screen (a closing message, say) stays
  // in view, as it would on the PC.
  int last_row = kTextRows - 1;
  auto blank_row = [](int row) {
    for (const TextCell& cell : model().cells[row]) {
      if (cell.character != ' ' && cell.character != 0 && cell.character != 0xFF) return false;
    }
    return true;
  };
  while (last_row >= 0 && blank_row(last_row)) --last_row;
  std::string text;
  for (int row = 0; row <= last_row; ++row) {
    int end = kTextColumns;
    while (end > 0 && (model().cells[row][end - 1].character == ' ' || model().cells[row][end - 1].character == 0)) {
      --end;
    }
    for (int column = 0; column < end; ++column) {
      const std::uint8_t code = model().cells[row][column].character;
      append_utf8(text, code == 0 ? U' ' : cp437_to_unicode(code));
    }
    text += "\r\n";
  }
  write_all(text.data(), text.size());
}

const Display terminal_display = {"terminal",
                                  terminal_open,
                                  terminal_poll_keys,
                                  nullptr,
                                  terminal_wait_for_key,
                                  terminal_graphics_text_written,
                                  terminal_shutdown,
                                  true};

}  // namespace platform
