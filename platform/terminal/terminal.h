// The terminal display: the PC screen drawn in the terminal that runs the
// program (alternate screen, raw input), keys read from it, and the terminal
// given back as it was on every way out, signals and crashes included.
#pragma once

#include "platform/pc/display.h"

namespace platform {

extern const Display terminal_display;

}  // namespace platform
