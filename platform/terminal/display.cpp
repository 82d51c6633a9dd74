#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <new>
#include <string>

#include "platform/pc/cp437.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/shared/clock.h"
#include "platform/shared/error_reason.h"
#include "platform/shared/pace.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/palette_codes.h"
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

constexpr Nanoseconds kAnswerWait = 100 * kMillisecond;  // at the end, for answers still on their way

constexpr int kRestoreWaits = 5;  // for a terminal that does not read, at most
constexpr int kRestoreWaitMilliseconds = 50;

constexpr int kInput = STDIN_FILENO;
constexpr int kOutput = STDOUT_FILENO;

// The questions a device attributes question follows, so that its answer
// tells that theirs, if any, has come.
enum class Asker { palette, cell_size };
constexpr std::size_t kMostOwed = 4 * (std::size(PaletteCodes::kAskedEntries) + 1);

// Everything the display keeps between calls, in one place: open starts
// from a fresh one.
struct TerminalState {
  // ---- shared with the signal handlers ----
  struct termios saved_modes {};
  struct termios raw_modes {};                 // what enter_terminal sets
  volatile sig_atomic_t terminal_changed = 0;  // raw mode and alternate screen are on
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  int wake_pipe[2] = {-1, -1};  // the handlers wake a blocked key wait through it
  // Written by the handlers, so kept in a fixed buffer.
  char restore_sequence[96] = {};
  std::size_t restore_length = 0;
  // Set while the bytes of a control string (a picture, a question) are
  // written: a signal that cuts that write short leaves the terminal inside
  // the string, and the restore ends it first.
  volatile sig_atomic_t writing_string = 0;
  bool opened = false;

  // ---- what the terminal shows ----
  TerminalProfile profile{};
  int terminal_rows = kTextRows;
  int terminal_columns = kTextColumns;
  int cell_width = 0;  // pixels, 0 when the terminal does not say
  int cell_height = 0;
  bool size_gives_pixels = false;  // the terminal's size (TIOCGWINSZ) holds its pixels
  int answered_cell_width = 0;     // the terminal's answer to the cell size question, 0 until it comes
  int answered_cell_height = 0;
  bool too_small = false;
  ShownScreen shown;
  bool screen_known = false;  // false: clear and draw everything at the next present
  bool shown_graphics = false;
  std::uint64_t presented_generation = 0;
  Nanoseconds next_frame = 0;
  std::string frame;
  GraphicsTextOverlay graphics_texts;
  PaletteCodes palette;  // 24-bit colours as the terminal's own where they are the same
  // Whose question each device attributes answer still to come follows, in
  // the order they were asked: the terminal answers in that order.
  std::deque<Asker> attributes_owed;

  // ---- input ----
  KeyDecoder decoder;
  Nanoseconds last_input = 0;
  Nanoseconds next_input_check = 0;
  ClockReadings clock_readings;

  // ---- pace ----
  ReadoutPace readouts;
};

TerminalState state;
std::uint8_t picture[kPictureCapacity];  // scratch for each frame, not state

void reset_state() {
  state.~TerminalState();
  new (&state) TerminalState();
}

constexpr const char* kEnterSequence = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";

constexpr char kEscape = '\x1b';

bool starts_control_string(const char* at, const char* end) {
  return end - at >= 2 && at[0] == kEscape && at[1] != '\0' && std::strchr("P_]^X", at[1]) != nullptr;
}

// The length of the piece of data that a write takes at once: one control
// string with its terminator (ESC \, or BEL for an OSC), or what comes
// before the next one.
std::size_t piece_length(const char* data, const char* end, bool* control_string) {
  *control_string = starts_control_string(data, end);
  const char* at = data + (*control_string ? 2 : 0);
  for (; at < end; ++at) {
    if (*control_string) {
      if (*at == '\a' && data[1] == ']') return static_cast<std::size_t>(at + 1 - data);
      if (*at == kEscape && at + 1 < end && at[1] == '\\') return static_cast<std::size_t>(at + 2 - data);
    } else if (starts_control_string(at, end)) {
      break;
    }
  }
  return static_cast<std::size_t>(at - data);
}

// Writes whole sequences, a piece at a time (piece_length), so that the
// restore after a signal knows whether a string was cut short; stops if a
// signal gave the terminal back meanwhile (a stop), since the rest would
// land on the shell's screen as text and the next frame redraws anyway.
void write_all(const char* data, std::size_t length) {
  const bool ours = state.terminal_changed;
  const char* const end = data + length;
  while (data < end) {
    bool control_string = false;
    std::size_t left = piece_length(data, end, &control_string);
    state.writing_string = control_string;
    while (left > 0) {
      const ssize_t written = write(kOutput, data, left);
      if (ours && !state.terminal_changed) {
        state.writing_string = 0;
        return;
      }
      if (written > 0) {
        data += written;
        left -= static_cast<std::size_t>(written);
      } else if (written < 0 && errno == EINTR) {
        continue;
      } else if (written < 0 && errno == EAGAIN) {
        struct pollfd ready = {kOutput, POLLOUT, 0};
        poll(&ready, 1, 100);
      } else {
        state.writing_string = 0;
        return;  // the terminal is gone; nothing more can be shown
      }
    }
    state.writing_string = 0;
  }
}

// ---- entering and leaving ---------------------------------------------------

// Safe in a signal handler: only fcntl, poll, write and tcsetattr. A
// terminal that has stopped reading gets a few tenths of a second for the
// sequence and no more, so that nothing waits on it; the modes come back
// in any case.
void restore_terminal() {
  if (!state.terminal_changed) return;
  state.terminal_changed = 0;
  const int flags = fcntl(kOutput, F_GETFL);
  const bool made_nonblocking = flags >= 0 && !(flags & O_NONBLOCK) && fcntl(kOutput, F_SETFL, flags | O_NONBLOCK) == 0;
  // The string terminator only where a string was cut short: elsewhere it
  // would close nothing, and some terminals report it.
  const std::size_t skipped = state.writing_string ? 0 : 2;
  std::size_t left = state.restore_length - skipped;
  const char* data = state.restore_sequence + skipped;
  for (int waits = 0; left > 0 && waits < kRestoreWaits;) {
    const ssize_t written = write(kOutput, data, left);
    if (written > 0) {
      data += written;
      left -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EAGAIN) {
      struct pollfd ready = {kOutput, POLLOUT, 0};
      poll(&ready, 1, kRestoreWaitMilliseconds);
      ++waits;
    } else if (!(written < 0 && errno == EINTR)) {
      break;
    }
  }
  if (made_nonblocking) fcntl(kOutput, F_SETFL, flags);  // the descriptor is the shell's too
  tcsetattr(kInput, TCSANOW, &state.saved_modes);
}

void owe_attributes(Asker asker) {
  state.attributes_owed.push_back(asker);
  while (state.attributes_owed.size() > kMostOwed) state.attributes_owed.pop_front();
}

// Sixels are drawn a terminal pixel each, so their tiles need the cell's
// pixels; a terminal whose size does not hold them may answer CSI 16 t.
// Nothing waits for the answer: until it comes, each frame is whole.
void ask_cell_size(std::string& out) {
  if (state.profile.graphics != GraphicsOutput::sixels || state.size_gives_pixels) return;
  out += "\x1b[16t\x1b[c";
  owe_attributes(Asker::cell_size);
}

bool enter_terminal() {
  struct termios raw = state.saved_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;  // reads return at once with what is there
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(kInput, TCSANOW, &raw) != 0) return false;
  state.raw_modes = raw;
  state.terminal_changed = 1;
  std::string sequence = kEnterSequence;
  // Only 24-bit colours have shorter codes to be found; the answers come as input.
  if (state.profile.text_depth == ColourDepth::truecolor) {
    state.palette.append_questions(sequence);
    for (std::size_t question = 0; question < std::size(PaletteCodes::kAskedEntries); ++question) {
      owe_attributes(Asker::palette);
    }
  }
  ask_cell_size(sequence);
  write_all(sequence.data(), sequence.size());
  state.screen_known = false;
  return true;
}

void build_restore_sequence() {
  // A signal can cut a frame short inside a sixel or kitty picture: the
  // string terminator first ends it (restore_terminal leaves it out when no
  // string was being written).
  const std::string sequence =
      "\x1b\\" + std::string(graphics_erase_sequence()) + "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
  state.restore_length =
      sequence.size() < sizeof state.restore_sequence ? sequence.size() : sizeof state.restore_sequence;
  std::memcpy(state.restore_sequence, sequence.data(), state.restore_length);
}

void wake_key_wait() {
  const int saved_errno = errno;
  if (state.wake_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(state.wake_pipe[1], &byte, 1);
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

// The terminal hung up (its window closed): the status that says the
// display was lost.
void on_hang_up(int) {
  restore_terminal();
  _exit(kExitDisplayLost);
}

void on_resize(int) {
  state.resized = 1;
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
  state.resumed = 1;
  wake_key_wait();
  errno = saved_errno;
}

// Continued, after any stop: a SIGSTOP cannot be caught, and the shell that
// brings the program back may have set its own modes meanwhile.
void on_continue(int) {
  state.resumed = 1;
  wake_key_wait();
}

// A handler for every signal whose default ends the program, but those that
// whoever started it had ignored (nohup, a job in the background), and a
// file-size limit, which the program ignores and sees as a failed write.
void install_signal_handlers() {
  for (int signal_number = 1; signal_number <= SIGRTMAX; ++signal_number) {
    if (signal_number > SIGSYS && signal_number < SIGRTMIN) continue;  // kept by the C library
    switch (signal_number) {
      case SIGKILL:
      case SIGSTOP:
      case SIGXFSZ:
      case SIGCHLD:
      case SIGURG:
      case SIGWINCH:
      case SIGCONT:
      case SIGTSTP:
      case SIGTTIN:
      case SIGTTOU: continue;
      default: break;
    }
    struct sigaction before;
    if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    install_handler(signal_number, signal_number == SIGHUP ? on_hang_up : on_ending_signal);
  }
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

// The terminal's own suspend and quit characters (Ctrl+Z and Ctrl+\ unless
// stty says otherwise) do what the terminal would have done with them: the
// signal, through the program's own handler. A stop reaches the whole
// process group, as the terminal's does, so that the shell sees the job
// stopped and takes the terminal back.
bool signal_character(int code) {
  if (!(state.saved_modes.c_lflag & ISIG) || code == 0) return false;
  if (code == state.saved_modes.c_cc[VSUSP]) {
    // The terminal first: the shell reads it as soon as it sees its job
    // stopped, which can be before this process has stopped.
    restore_terminal();
    kill(0, SIGTSTP);
    return true;
  }
  if (code == state.saved_modes.c_cc[VQUIT]) {
    raise(SIGQUIT);
    return true;
  }
  return false;
}

// ---- presenting -------------------------------------------------------------

void read_terminal_size() {
  struct winsize size;
  if (ioctl(kOutput, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    state.terminal_rows = size.ws_row;
    state.terminal_columns = size.ws_col;
    // No cell is taken as larger than the picture at twice its size,
    // whatever the terminal says.
    state.cell_width = size.ws_xpixel > 0 ? std::min(size.ws_xpixel / size.ws_col, 2 * kScreenWidth) : 0;
    state.cell_height = size.ws_ypixel > 0 ? std::min(size.ws_ypixel / size.ws_row, 2 * kScreenHeight) : 0;
    state.size_gives_pixels = state.cell_width > 0 && state.cell_height > 0;
  } else {
    state.terminal_rows = kTextRows;
    state.terminal_columns = kTextColumns;
    state.cell_width = 0;
    state.cell_height = 0;
    state.size_gives_pixels = false;
  }
  // A cell size answered before stays until the next answer: a resize
  // seldom changes the cells.
  if (!state.size_gives_pixels && state.answered_cell_width > 0) {
    state.cell_width = state.answered_cell_width;
    state.cell_height = state.answered_cell_height;
  }
  state.too_small = state.terminal_rows < kTextRows || state.terminal_columns < kTextColumns;
}

void append_resize_request(std::string& out) {
  char line[128];
  std::snprintf(line, sizeof line, "Agrande la ventana a %dx%d o más (ahora mide %dx%d)", kTextColumns, kTextRows,
                state.terminal_columns, state.terminal_rows);
  // One line, cut to the width without splitting a character.
  std::size_t length = 0;
  for (int characters = 0; line[length] != '\0' && characters < state.terminal_columns; ++characters) {
    ++length;
    while ((static_cast<unsigned char>(line[length]) & 0xC0) == 0x80) ++length;
  }
  out += "\x1b[0m\x1b[2J\x1b[?25l";
  append_move(out, 0, 0);
  out.append(line, length);
}

Nanoseconds frame_interval() {
  if (!model().graphics_mode) return kTextFrameInterval;
  const bool pixels = state.profile.graphics == GraphicsOutput::sixels ||
                      state.profile.graphics == GraphicsOutput::kitty ||
                      state.profile.graphics == GraphicsOutput::iterm2;
  return pixels ? kPixelFrameInterval : kSymbolFrameInterval;
}

void present() {
  const DisplayModel& m = model();
  state.frame.clear();
  if (state.resized) {
    state.resized = 0;
    read_terminal_size();
    ask_cell_size(state.frame);
    state.screen_known = false;
  }
  if (state.too_small) {
    if (state.screen_known) return;  // the request is on screen already
    append_resize_request(state.frame);
    state.screen_known = true;
    state.shown.valid = false;
  } else {
    const bool full = !state.screen_known || m.graphics_mode != state.shown_graphics;
    if (full) {
      if (state.shown_graphics) state.frame += graphics_erase_sequence();
      state.frame += "\x1b[0m\x1b[2J";
      state.shown.valid = false;
    }
    state.frame += "\x1b[?25l";
    if (m.graphics_mode) {
      const bool symbols =
          state.profile.graphics == GraphicsOutput::braille || state.profile.graphics == GraphicsOutput::half_blocks;
      // A picture that reaches the last row would scroll the screen.
      const CellArea area =
          graphics_area(symbols ? state.terminal_rows : state.terminal_rows - 1, state.terminal_columns,
                        state.cell_width, state.cell_height, state.profile.graphics);
      const int height = render_picture(picture);
      // Pixels show the texts as they are; symbols make blobs of them.
      if (symbols) state.graphics_texts.prepare(m.graphics_texts, height, area, state.profile.text_depth);
      append_graphics_frame(state.frame, picture, height, area, state.cell_width, state.cell_height, full,
                            symbols ? &state.graphics_texts : nullptr);
      state.frame += "\x1b[0m";
    } else {
      const ScreenPlace place{(state.terminal_rows - kTextRows) / 2, (state.terminal_columns - kTextColumns) / 2};
      append_screen_update(state.frame, state.shown, m.cells, place, state.profile.text_depth);
      append_cursor_position(state.frame, place, m.cursor_column, m.cursor_row);
      state.frame += "\x1b[?25h";
    }
    state.shown_graphics = m.graphics_mode;
    state.screen_known = true;
  }
  state.palette.shorten(state.frame);
  write_all(state.frame.data(), state.frame.size());
  state.presented_generation = m.generation;
}

bool needs_present() {
  return state.resized || state.presented_generation != model().generation || !state.screen_known;
}

// ---- keys -------------------------------------------------------------------

// The cell's pixels from the answer, where the size did not hold them; a
// change draws the screen again on the new cells.
void take_cell_size(const TerminalKey& answer) {
  state.answered_cell_width = std::min(answer.code, 2 * kScreenWidth);
  state.answered_cell_height = std::min(answer.height, 2 * kScreenHeight);
  if (state.size_gives_pixels) return;
  if (state.cell_width == state.answered_cell_width && state.cell_height == state.answered_cell_height) return;
  state.cell_width = state.answered_cell_width;
  state.cell_height = state.answered_cell_height;
  state.screen_known = false;
}

// An answer to one of the display's questions; false for a key.
bool take_answer(const TerminalKey& key) {
  switch (key.kind) {
    case TerminalKey::Kind::palette_colour: state.palette.take_answer(key); return true;
    case TerminalKey::Kind::cell_size: take_cell_size(key); return true;
    case TerminalKey::Kind::device_attributes: {
      const bool palette = state.attributes_owed.empty() || state.attributes_owed.front() == Asker::palette;
      if (!state.attributes_owed.empty()) state.attributes_owed.pop_front();
      if (palette) state.palette.take_answer(key);
      return true;
    }
    case TerminalKey::Kind::character:
    case TerminalKey::Kind::extended:
    case TerminalKey::Kind::interrupt: return false;
  }
  return false;
}

void deliver(const TerminalKey* keys, int count) {
  for (int index = 0; index < count; ++index) {
    const TerminalKey& key = keys[index];
    if (take_answer(key)) continue;
    if (key.kind == TerminalKey::Kind::interrupt) interrupt();
    if (key.kind == TerminalKey::Kind::character && signal_character(key.code)) continue;
    if (state.too_small) continue;  // typing blind into a hidden screen helps nobody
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
  if (!state.resumed) return;
  state.resumed = 0;
  struct termios current;
  if (tcgetattr(kInput, &current) == 0 && !same_modes(current, state.raw_modes)) state.saved_modes = current;
  read_terminal_size();
  enter_terminal();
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
    state.last_input = monotonic_now();
    for (ssize_t index = 0; index < count; ++index) deliver(keys, decode_key_byte(state.decoder, bytes[index], keys));
    if (count < static_cast<ssize_t>(sizeof bytes)) break;
  }
  if (key_decoder_waiting(state.decoder) &&
      monotonic_now() - state.last_input >= kLoneEscapeMilliseconds * kMillisecond) {
    deliver(keys, flush_key_decoder(state.decoder, keys));
  }
}

void drain_wake_pipe() {
  char bytes[64];
  while (read(state.wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

// Sleeps until input comes, a signal wakes us, or the timeout (nanoseconds,
// negative: none) passes.
void wait_for_input(Nanoseconds timeout) {
  struct pollfd watched[2] = {{kInput, POLLIN, 0}, {state.wake_pipe[0], POLLIN, 0}};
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
    complain("se cerró la terminal");
    std::_Exit(kExitDisplayLost);
  }
}

// Answers still on their way at the end would reach the shell as typed
// text: a moment for them, keys dropped.
void await_answers() {
  const Nanoseconds until = monotonic_now() + kAnswerWait;
  TerminalKey keys[kKeysPerByte];
  for (Nanoseconds left = kAnswerWait; !state.attributes_owed.empty() && left > 0; left = until - monotonic_now()) {
    // A terminal gone by now ends nothing more: the program is ending anyway.
    struct pollfd ready = {kInput, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left / kMillisecond) + 1) <= 0 || !(ready.revents & POLLIN)) break;
    std::uint8_t bytes[256];
    ssize_t count;
    while ((count = read(kInput, bytes, sizeof bytes)) > 0) {
      for (ssize_t index = 0; index < count; ++index) {
        const int decoded = decode_key_byte(state.decoder, bytes[index], keys);
        for (int key = 0; key < decoded; ++key) take_answer(keys[key]);
      }
    }
  }
}

// Keys and frames while the program runs: cheap unless it is time.
void keep_up(Nanoseconds time) {
  read_input();
  if (needs_present() && time >= state.next_frame) {
    present();
    state.next_frame = time + frame_interval();
  }
}

}  // namespace

bool terminal_open() {
  reset_state();
  if (!isatty(kInput) || !isatty(kOutput)) {
    complain("para usar la terminal hay que abrir el programa en una terminal, sin redirigir su entrada ni su salida");
    return false;
  }
  const char* terminal_type = std::getenv("TERM");
  if (!terminal_type || !*terminal_type || std::strcmp(terminal_type, "dumb") == 0) {
    const bool named = terminal_type && *terminal_type;
    complain("la terminal tiene que aceptar secuencias de escape, y TERM %s%s (pruebe con TERM=xterm-256color)",
             named ? "es " : "no tiene valor", named ? terminal_type : "");
    return false;
  }
  state.readouts.start();
  if (tcgetattr(kInput, &state.saved_modes) != 0) {
    complain("no se pudo leer la configuración de la terminal: %s", error_reason(errno).c_str());
    return false;
  }
  if (pipe2(state.wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    complain("no se pudo preparar la terminal: %s", error_reason(errno).c_str());
    return false;
  }
  state.profile = detect_terminal_profile(environ);
  if (!start_graphics_renderer(environ, state.profile)) {
    complain("chafa no sabe dibujar en esta terminal (pruebe con otro valor de TERM)");
    return false;
  }
  build_restore_sequence();
  state.frame.reserve(1 << 16);
  install_signal_handlers();
  read_terminal_size();
  if (!enter_terminal()) {
    complain("no se pudo preparar la terminal para leer las teclas: %s", error_reason(errno).c_str());
    return false;
  }
  state.opened = true;
  present();
  return true;
}

void terminal_poll_keys() {
  const bool signalled = state.resized || state.resumed;
  if (!state.clock_readings.due() && !signalled) return;
  const Nanoseconds time = monotonic_now();
  state.clock_readings.read_at(time);
  if (time < state.next_input_check && !signalled) return;
  state.next_input_check = time + kInputInterval;
  keep_up(time);
}

// The calls before the one that reads the clock only count down, unless a
// signal came: no key is read in them, nothing is presented.
long terminal_take_quiet_polls(long most) {
  if (state.resized || state.resumed) return 0;
  return state.clock_readings.take_quiet(most);
}

void terminal_wait_for_key() {
  for (;;) {
    read_input();
    if (key_waiting()) return;
    if (needs_present()) {
      present();
      state.next_frame = monotonic_now() + frame_interval();
    }
    Nanoseconds timeout = -1;
    if (key_decoder_waiting(state.decoder)) {
      timeout = state.last_input + kLoneEscapeMilliseconds * kMillisecond - monotonic_now();
      if (timeout < 0) timeout = 0;
    }
    wait_for_input(timeout);
  }
}

void terminal_graphics_text_written() {
  terminal_poll_keys();
  if (!state.readouts.paced()) return;
  Nanoseconds time = monotonic_now();
  const Nanoseconds due = state.readouts.next_due(time);
  // Sleep off the lead, still reading keys: a key press must cut the sweep
  // short at once.
  while (!key_waiting() && due - time >= kSmallestSleep) {
    Nanoseconds until = due - time;
    if (needs_present() && state.next_frame - time < until)
      until = state.next_frame > time ? state.next_frame - time : 0;
    wait_for_input(until);
    time = monotonic_now();
    keep_up(time);
  }
}

void terminal_shutdown() {
  if (!state.opened) return;
  state.opened = false;
  const bool text_left = !model().graphics_mode;
  await_answers();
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
                                  terminal_take_quiet_polls,
                                  terminal_wait_for_key,
                                  terminal_graphics_text_written,
                                  terminal_shutdown,
                                  true};

}  // namespace platform
