#include "platform/terminal/terminal_modes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/pc/exit_status.h"

namespace platform {

namespace {

constexpr int kInput = STDIN_FILENO;
constexpr int kOutput = STDOUT_FILENO;

constexpr int kRestoreWaits = 5;  // for a terminal that does not read, at most
constexpr int kRestoreWaitMilliseconds = 50;

constexpr char kEscape = '\x1b';

// What the signal handlers share with the program, in one place.
struct ModesState {
  struct termios saved_modes {};
  struct termios raw_modes {};                 // what enter_raw_mode sets
  volatile sig_atomic_t terminal_changed = 0;  // raw mode and alternate screen are on
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  int wake_pipe[2] = {-1, -1};  // the handlers wake a blocked wait for input through it
  int stop_signals = -1;        // readable while a stop is pending
  // Written by the handlers, so kept in a fixed buffer.
  char restore_sequence[96] = {};
  std::size_t restore_length = 0;
  // Set while the bytes of a control string (a picture, a question) are
  // written: a signal that cuts that write short leaves the terminal inside
  // the string, and the restore ends it first.
  volatile sig_atomic_t writing_string = 0;
};

ModesState state;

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

void wake_key_wait() {
  const int saved_errno = errno;
  if (state.wake_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(state.wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

sigset_t only(int signal_number) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, signal_number);
  return signals;
}

void unblock(int signal_number) {
  const sigset_t signals = only(signal_number);
  sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

void install_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

// Takes the signal's default action: set back, and the signal raised. In
// the signal's own handler it is blocked, so what is raised waits for the
// unblock; elsewhere it is taken at once.
void take_default_action(int signal_number) {
  signal(signal_number, SIG_DFL);
  raise(signal_number);
  unblock(signal_number);
}

// The way out for every signal that ends the program: the terminal first,
// then the signal's own default action, so the exit status tells of it.
void on_ending_signal(int signal_number) {
  restore_terminal();
  take_default_action(signal_number);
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

// Continued, after any stop: a SIGSTOP cannot be caught, and the shell that
// brings the program back may have set its own modes meanwhile.
void on_continue(int) {
  state.resumed = 1;
  wake_key_wait();
}

bool same_modes(const struct termios& one, const struct termios& other) {
  return one.c_iflag == other.c_iflag && one.c_oflag == other.c_oflag && one.c_cflag == other.c_cflag &&
         one.c_lflag == other.c_lflag && one.c_cc[VMIN] == other.c_cc[VMIN] && one.c_cc[VTIME] == other.c_cc[VTIME];
}

}  // namespace

bool save_terminal_modes() {
  state.~ModesState();
  new (&state) ModesState();
  return tcgetattr(kInput, &state.saved_modes) == 0;
}

bool open_wake_pipe() { return pipe2(state.wake_pipe, O_NONBLOCK | O_CLOEXEC) == 0; }

void prepare_restore(std::string_view erase_pictures) {
  // A signal can cut a frame short inside a sixel or kitty picture: the
  // string terminator first ends it (restore_terminal leaves it out when no
  // string was being written).
  const std::string sequence = "\x1b\\" + std::string(erase_pictures) + "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
  state.restore_length =
      sequence.size() < sizeof state.restore_sequence ? sequence.size() : sizeof state.restore_sequence;
  std::memcpy(state.restore_sequence, sequence.data(), state.restore_length);
}

void install_signal_handlers() {
  for (int signal_number = 1; signal_number <= SIGRTMAX; ++signal_number) {
    if (signal_number > SIGSYS && signal_number < SIGRTMIN) continue;  // kept by the C library
    switch (signal_number) {
      case SIGKILL:
      case SIGSTOP:
      case SIGXFSZ:  // a file-size limit: ignored, seen as a failed write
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
  install_handler(SIGCONT, on_continue);
  // A stop waits, blocked, for take_stop: pending it can still be
  // discarded by a continue that comes after it, as a stop taken in a
  // handler could not (one raised there after a continue would outlast it,
  // and the program stay stopped after its last continue).
  signal(SIGTSTP, SIG_DFL);
  const sigset_t stop = only(SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  state.stop_signals = signalfd(-1, &stop, SFD_NONBLOCK | SFD_CLOEXEC);
}

bool enter_raw_mode() {
  struct termios raw = state.saved_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;  // reads return at once with what is there
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(kInput, TCSANOW, &raw) != 0) return false;
  state.raw_modes = raw;
  state.terminal_changed = 1;
  return true;
}

// Only fcntl, poll, write and tcsetattr, for the signal handlers. A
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

void interrupt() {
  restore_terminal();
  take_default_action(SIGINT);
  std::_Exit(130);
}

// A stop reaches the whole process group, as the terminal's does, so that
// the shell sees the job stopped and takes the terminal back.
bool signal_character(int code) {
  if (!(state.saved_modes.c_lflag & ISIG) || code == 0) return false;
  if (code == state.saved_modes.c_cc[VSUSP]) {
    // The terminal first: the shell reads it as soon as it sees its job
    // stopped, which can be before this process has stopped.
    restore_terminal();
    kill(0, SIGTSTP);
    take_stop();
    return true;
  }
  if (code == state.saved_modes.c_cc[VQUIT]) {
    raise(SIGQUIT);
    return true;
  }
  return false;
}

bool stop_pending() {
  sigset_t signals;
  return sigpending(&signals) == 0 && sigismember(&signals, SIGTSTP) == 1;
}

void take_stop() {
  restore_terminal();
  unblock(SIGTSTP);  // stops here, unless a continue has discarded the stop
  const sigset_t stop = only(SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  state.resumed = 1;
}

int stop_descriptor() { return state.stop_signals; }

bool resize_pending() { return state.resized; }

bool take_resize() {
  if (!state.resized) return false;
  state.resized = 0;
  return true;
}

bool resume_pending() { return state.resumed; }

bool take_resume() {
  if (!state.resumed) return false;
  state.resumed = 0;
  struct termios current;
  if (tcgetattr(kInput, &current) == 0 && !same_modes(current, state.raw_modes)) state.saved_modes = current;
  return true;
}

int wake_descriptor() { return state.wake_pipe[0]; }

void drain_wakes() {
  char bytes[64];
  while (read(state.wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace platform
