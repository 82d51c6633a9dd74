// Picks the display at start and attaches it to the PC.
#include "platform/select/open_display.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/headless/headless.h"
#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/reset.h"
#include "platform/pc/settings.h"
#include "platform/select/display_module.h"
#include "platform/shared/every_setting.h"

namespace platform {

namespace {

// A variable that is set but empty counts as unset, so an empty DISPLAY alone offers no window.
bool graphical_session() {
  const char* x_display = std::getenv("DISPLAY");
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  return (x_display && *x_display) || (wayland_display && *wayland_display);
}

// Both ends must be a terminal: with the output piped or the input redirected the answer is no.
bool on_terminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

// atexit takes a function without arguments, so the display is looked up when the program exits,
// not when this is registered.
void shutdown_attached_display() { attached_display().shutdown(); }

// Attaches and opens the display; false when it cannot be used.
bool try_display(const Display* display) {
  // Null is what a failed module load gives, so callers can pass that result straight in.
  if (!display) return false;
  attach_display(*display);
  return display->open();
}

// A module that cannot be loaded is as final as a bad setting.
const Display& module_or_fail(const char* name) {
  const Display* display = load_display_module(name);
  if (!display) std::exit(kExitBadInput);
  return *display;
}

}  // namespace

void open_display() {
  reset_pc();
  check_every_setting();
  const int chosen = chosen_display();
  bool opened = false;
  if (chosen == 2) {
    opened = try_display(&headless_display);
  } else if (chosen >= 0) {
    opened = try_display(&module_or_fail(chosen == 0 ? "window" : "terminal"));
  } else if (graphical_session()) {
    // A window module that does not load is not fatal here: null leaves opened false and a
    // terminal, if there is one, gets its turn.
    opened = try_display(load_display_module("window"));
    if (!opened && on_terminal()) opened = try_display(&module_or_fail("terminal"));
  } else if (on_terminal()) {
    opened = try_display(&module_or_fail("terminal"));
  } else {
    die(kExitBadInput,
        "no hay dónde mostrar el programa: no hay escritorio ni terminal "
        "(con CALCULO_DISPLAY=headless se usa sin pantalla, con las teclas de la entrada estándar)");
  }
  if (!opened) std::exit(kExitBadInput);
  // Reached only after a successful open, so the exits above do not run this shutdown.
  std::atexit(shutdown_attached_display);
}

}  // namespace platform
