/*
 * Prepares the PC for drawing unseen: after a reset it attaches a display that opens successfully,
 * ignores what it is told and ends the run with kExitFailed if a key is awaited.
 */
#include "app/commands/picture_display.h"

#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/reset.h"

namespace calculo {

namespace {

bool opened() { return true; }
void nothing() {}
// Returns the full count asked for, so no run is cut short.
long all_quiet(long most) { return most; }
[[noreturn]] void no_key() { platform::die(platform::kExitFailed, "a view waited for a key while drawing a picture"); }

const platform::Display picture_display = {"picture", opened, nothing, all_quiet, no_key, nothing, nothing, false};

}  // namespace

void start_picture_pc(bool hide_readouts) {
  platform::reset_pc();
  platform::attach_display(picture_display);
  platform::hide_readouts(hide_readouts);
}

}  // namespace calculo
