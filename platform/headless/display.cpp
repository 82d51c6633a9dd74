#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/key_script.h"
#include "platform/headless/snapshot.h"
#include "platform/pc/attach.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/settings.h"
#include "platform/shared/error_reason.h"

namespace platform {

namespace {

// The whole of the display: the script and how far it has been played.
struct HeadlessState {
  KeyScript script;
  std::size_t next_key = 0;        // first key not yet typed
  std::size_t next_directive = 0;  // first directive not yet played
  // A {poll N} group whose keys, keys[next_key] up to group_end, wait for
  // the N-th kbhit call; once typing, for room in the keyboard buffer.
  bool group_armed = false;
  std::size_t group_end = 0;
  long group_calls_left = 0;
  std::string snapshot_folder;
  bool snapshots_failed = false;
  bool finished = false;
  long graphics_text_count = 0;
};
HeadlessState headless;

// A signal that ends the program, seen at the next kbhit or key wait, where
// the final snapshot can be written safely. Apart from the state: the
// signal's handler writes it, and a new script does not undo a signal.
volatile sig_atomic_t ending_signal = 0;

void write_named_snapshot(const std::string& name) {
  if (headless.snapshot_folder.empty() || headless.snapshots_failed) return;
  std::string error;
  if (!write_snapshot(headless.snapshot_folder, name, &error)) {
    headless.snapshots_failed = true;
    die(kExitBadInput, "no se pudo guardar la imagen de la pantalla %s: %s", name.c_str(), error.c_str());
  }
}

bool directive_next() {
  return headless.next_directive < headless.script.directives.size() &&
         headless.script.directives[headless.next_directive].before_key == headless.next_key;
}

// Types as much of the armed group as the keyboard buffer takes; a group
// longer than the buffer goes on as the program reads its keys. True once
// the whole group is typed.
bool type_group() {
  headless.group_calls_left = 0;
  while (headless.next_key < headless.group_end &&
         push_key(static_cast<std::uint8_t>(headless.script.keys[headless.next_key])))
    ++headless.next_key;
  if (headless.next_key < headless.group_end) return false;
  headless.group_armed = false;
  return true;
}

// Called whenever the keys before next_key have all been typed. Groups
// with nothing to wait for are typed here, in a loop: a script may hold
// millions of them.
void arm_group_if_next() {
  while (!headless.group_armed && directive_next() &&
         headless.script.directives[headless.next_directive].kind == ScriptDirective::Kind::poll) {
    headless.group_calls_left = headless.script.directives[headless.next_directive].value;
    ++headless.next_directive;
    headless.group_end = headless.next_directive < headless.script.directives.size()
                             ? headless.script.directives[headless.next_directive].before_key
                             : headless.script.keys.size();
    headless.group_armed = true;
    if (headless.group_calls_left == 0) type_group();
  }
}

bool usable_folder(const std::string& folder) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(status)) {
    complain("CALCULO_SNAPSHOTS: no existe la carpeta %s", shown_value(folder).c_str());
    return false;
  }
  if (!std::filesystem::is_directory(status)) {
    complain("CALCULO_SNAPSHOTS: %s no es una carpeta", shown_value(folder).c_str());
    return false;
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    complain("CALCULO_SNAPSHOTS: no hay permiso para escribir en la carpeta %s", shown_value(folder).c_str());
    return false;
  }
  return true;
}

void on_ending_signal(int signal_number) { ending_signal = signal_number; }

// Whether standard input is a regular file, and its size if it is.
bool standard_input_is_file(std::size_t* size) {
  struct stat status;
  if (fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  *size = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
  return true;
}

// The whole of standard input, size_hint bytes as far as known; false,
// after a message, when it cannot be read (a folder, a closed descriptor)
// or is longer than a script may be. A signal stops the reading where the
// reading can wait (a pipe, a terminal); the caller looks at ending_signal.
bool read_standard_input(std::size_t size_hint, std::string* text) {
  if (size_hint > 0 && size_hint <= kMostScriptBytes) text->reserve(size_hint);  // read in place, not grown by copies
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) {
      if (text->size() + static_cast<std::size_t>(count) > kMostScriptBytes) {
        complain("las teclas de la entrada estándar pasan de %zu MiB, lo más que se acepta", kMostScriptBytes >> 20);
        return false;
      }
      text->append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0) {
      return true;
    } else if (errno == EINTR && ending_signal != 0) {
      return true;
    } else if (errno != EINTR) {
      complain("no se pudieron leer las teclas de la entrada estándar: %s", error_reason(errno).c_str());
      return false;
    }
  }
}

// Every signal that ends the program from outside: it ends the run at the
// next kbhit or key wait, once the final snapshot is written. restart:
// whether a read it cuts short goes on (not while the script is read from
// where the reading can wait). The first call asks what each signal did
// before; a later one sets again only those it caught.
void catch_ending_signals(bool restart) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = on_ending_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = restart ? SA_RESTART : 0;
  // Not the faults (SIGSEGV and its kind): after one, nothing more is safe
  // to write.
  constexpr int kFromOutside[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM,
                                  SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR,  SIGSTKFLT, SIGIO};
  static std::vector<int> caught;
  static bool asked = false;
  if (asked) {
    for (const int signal_number : caught) sigaction(signal_number, &action, nullptr);
    return;
  }
  asked = true;
  auto catch_signal = [&](int signal_number) {
    struct sigaction before;
    // A signal ignored by whoever started the program (a job in the
    // background, nohup) stays ignored.
    if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) return;
    if (sigaction(signal_number, &action, nullptr) == 0) caught.push_back(signal_number);
  };
  for (int signal_number : kFromOutside) catch_signal(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) catch_signal(signal_number);
}

void end_if_signalled();

// A signal came while the script was still being read: the final snapshot
// of the screen as it is (nothing typed yet), if there is a folder for it.
void end_while_reading() {
  attach_display(headless_display);
  headless = HeadlessState{};
  if (const char* folder = setting_value("CALCULO_SNAPSHOTS"); folder && usable_folder(folder)) {
    headless.snapshot_folder = folder;
  }
  end_if_signalled();
}

bool headless_open() {
  // A regular file is read to its end at once, with or without a signal:
  // the handlers can let cut reads go on from the start.
  std::size_t size = 0;
  const bool from_file = standard_input_is_file(&size);
  catch_ending_signals(from_file);
  std::string text;
  const bool read = read_standard_input(size, &text);
  // A snapshot named as the script's own file would destroy it.
  if (from_file) keep_script_from_snapshots(STDIN_FILENO);
  if (ending_signal != 0) end_while_reading();
  if (!read || !headless_start(text)) return false;
  if (!from_file) catch_ending_signals(true);
  return true;
}

void headless_poll_keys();
long headless_take_quiet_polls(long most);
void headless_wait_for_key();
void headless_graphics_text_written();
void headless_shutdown();

}  // namespace

const Display headless_display = {"headless",
                                  headless_open,
                                  headless_poll_keys,
                                  headless_take_quiet_polls,
                                  headless_wait_for_key,
                                  headless_graphics_text_written,
                                  headless_shutdown,
                                  false};

bool headless_start(std::string_view text) {
  attach_display(headless_display);
  headless = HeadlessState{};
  ScriptError error;
  if (!parse_key_script(text, &headless.script, &error)) {
    complain("las teclas, línea %ld, columna %ld: %s", error.line, error.column, error.message.c_str());
    return false;
  }
  if (const char* folder = setting_value("CALCULO_SNAPSHOTS")) {
    if (!usable_folder(folder)) return false;
    headless.snapshot_folder = folder;
  } else if (headless.script.first_snap_line != 0) {
    complain("las teclas, línea %ld, columna %ld: {snap} necesita CALCULO_SNAPSHOTS, la carpeta de las imágenes",
             headless.script.first_snap_line, headless.script.first_snap_column);
    return false;
  }
  arm_group_if_next();
  return true;
}

namespace {

// Ends the program as the signal would, once the final snapshot is written.
void end_if_signalled() {
  const int signal_number = ending_signal;
  if (signal_number == 0) return;
  headless_shutdown();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
  std::_Exit(kExitSignalled + signal_number);  // not reached: the default action ends the program
}

void headless_poll_keys() {
  end_if_signalled();
  if (!headless.group_armed) return;
  if (headless.group_calls_left > 0 && --headless.group_calls_left > 0) return;
  if (type_group()) arm_group_if_next();
}

// A poll types keys only as the one that ends an armed group's count, or
// while a typed group waits for room; a signal must be seen at once.
long headless_take_quiet_polls(long most) {
  if (ending_signal != 0) return 0;
  if (!headless.group_armed) return most;
  const long quiet = std::min(most, headless.group_calls_left - 1);
  if (quiet <= 0) return 0;
  headless.group_calls_left -= quiet;
  return quiet;
}

// Returns only once a key is waiting: a group with no keys, or whose keys
// were all read, does not count.
void headless_wait_for_key() {
  for (;;) {
    end_if_signalled();
    if (headless.group_armed) {
      if (type_group()) arm_group_if_next();
      if (key_waiting()) return;
      continue;
    }
    if (directive_next()) {
      const ScriptDirective& directive = headless.script.directives[headless.next_directive];
      if (directive.kind == ScriptDirective::Kind::snap) {
        ++headless.next_directive;
        write_named_snapshot(headless.script.snapshot_names[directive.value]);
      }
      arm_group_if_next();
      continue;
    }
    if (headless.next_key < headless.script.keys.size()) {
      push_key(static_cast<std::uint8_t>(headless.script.keys[headless.next_key]));
      ++headless.next_key;
      arm_group_if_next();
      return;
    }
    die(kExitScriptEnded, "las teclas se acabaron mientras el programa esperaba una");
  }
}

void headless_graphics_text_written() { ++headless.graphics_text_count; }

void headless_shutdown() {
  if (headless.finished) return;
  headless.finished = true;
  if (headless.snapshot_folder.empty() || headless.snapshots_failed) return;
  std::string error;
  if (!write_snapshot(headless.snapshot_folder, "final", &error)) {
    die_at_once(kExitBadInput, "no se pudo guardar la imagen de la pantalla final: %s", error.c_str());
  }
}

}  // namespace

long headless_graphics_text_count() { return headless.graphics_text_count; }

}  // namespace platform
