// Picks the display at start and attaches it to the PC.
#include "platform/select/open_display.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>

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

// The display linked in, or its module loaded: nullptr, after one line,
// when the module cannot be loaded.
const Display* display_for(DisplayId id) {
  const DisplayRow& row = display_row(id);
  if (!row.module.name) return &headless_display;
  return load_display_module(row);
}

// A module that cannot be loaded is as final as a bad setting.
const Display* display_or_fail(DisplayId id) {
  const Display* display = display_for(id);
  if (!display) std::exit(kExitBadInput);
  return display;
}

}  // namespace

void open_display() {
  reset_pc();
  check_every_setting();
  const std::optional<DisplayId> chosen = chosen_display();
  bool opened = false;
  if (chosen) {
    opened = try_display(display_or_fail(*chosen));
  } else if (graphical_session()) {
    opened = try_display(display_for(DisplayId::window));
    if (!opened && on_terminal()) opened = try_display(display_or_fail(DisplayId::terminal));
  } else if (on_terminal()) {
    opened = try_display(display_or_fail(DisplayId::terminal));
  } else {
    die(kExitBadInput,
        "no hay dónde mostrar el programa: no hay escritorio ni terminal "
        "(con CALCULO_DISPLAY=headless se usa sin pantalla, con las teclas de la entrada estándar)");
  }
  if (!opened) std::exit(kExitBadInput);
  std::atexit(shutdown_attached_display);
}

}  // namespace platform
