// Picks the display at start and forwards the console's calls to it.
#include "platform/display.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"

namespace platform {

namespace {

// Every forwarding switch below reads this, and so does the exit handler. open_display sets it
// before it calls the matching open function and sets it again if the terminal takes over from a
// window that did not open.
DisplayKind active = DisplayKind::headless;

void shutdown_active_display() {
  switch (active) {
    case DisplayKind::headless: headless_shutdown(); break;
    case DisplayKind::terminal: terminal_shutdown(); break;
    case DisplayKind::window: window_shutdown(); break;
  }
}

// Looks only at the environment, so window_open can still fail after this returns true. An empty
// variable counts as unset: DISPLAY="" alone gives false.
bool graphical_session() {
  const char* x_display = std::getenv("DISPLAY");
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  return (x_display && *x_display) || (wayland_display && *wayland_display);
}

// Both ends must be a terminal: with the keys piped in or the output sent to a file, this is
// false.
bool on_terminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

// std::exit runs the atexit handlers, so once open_display has registered the shutdown, a failure
// here also closes the active display.
[[noreturn]] void fail(const char* message) {
  std::fprintf(stderr, "calculo: %s\n", message);
  std::exit(2);
}

}  // namespace

void open_display() {
  reset_console();
  const char* setting = std::getenv("CALCULO_DISPLAY");
  bool opened = false;
  // A display named here is the only one tried, with no fallback; names match exactly, so "Window"
  // is refused.
  if (setting && *setting) {
    if (std::strcmp(setting, "headless") == 0) {
      active = DisplayKind::headless;
      opened = headless_open();
    } else if (std::strcmp(setting, "terminal") == 0) {
      active = DisplayKind::terminal;
      opened = terminal_open();
    } else if (std::strcmp(setting, "window") == 0) {
      active = DisplayKind::window;
      opened = window_open();
    } else {
      fail("CALCULO_DISPLAY must be window, terminal or headless");
    }
  } else if (graphical_session()) {
    active = DisplayKind::window;
    opened = window_open();
    // Without a terminal to fall back on, opened stays false and the program exits below.
    if (!opened && on_terminal()) {
      active = DisplayKind::terminal;
      opened = terminal_open();
    }
  } else if (on_terminal()) {
    active = DisplayKind::terminal;
    opened = terminal_open();
  } else {
    fail("no display: there is no graphical session and no terminal "
         "(set CALCULO_DISPLAY=headless to drive the program with a key script)");
  }
  if (!opened) std::exit(2);
  // Registered only after a successful open, so no shutdown runs for a display that failed to
  // open.
  std::atexit(shutdown_active_display);
}

DisplayKind active_display() { return active; }

void display_poll_keys() {
  switch (active) {
    case DisplayKind::headless: headless_poll_keys(); break;
    case DisplayKind::terminal: terminal_poll_keys(); break;
    case DisplayKind::window: window_poll_keys(); break;
  }
}

void display_wait_for_key() {
  switch (active) {
    case DisplayKind::headless: headless_wait_for_key(); break;
    case DisplayKind::terminal: terminal_wait_for_key(); break;
    case DisplayKind::window: window_wait_for_key(); break;
  }
}

void display_graphics_text_written() {
  switch (active) {
    case DisplayKind::headless: headless_graphics_text_written(); break;
    case DisplayKind::terminal: terminal_graphics_text_written(); break;
    case DisplayKind::window: window_graphics_text_written(); break;
  }
}

long readout_pace_per_second() {
  const char* setting = std::getenv("CALCULO_SPEED");
  if (!setting || !*setting) return 4000;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(setting, &end, 10);
  // strtol reports overflow only through errno, hence the clearing beforehand; *end catches
  // leftovers, as in "400x", and text without digits.
  if (errno != 0 || *end != '\0' || value < 0 || value > 100000000) {
    fail("CALCULO_SPEED must be a whole number of readouts a second (0 for unpaced)");
  }
  return value;
}

}  // namespace platform
