// The window and terminal displays live in modules beside the program
// (calculo-window.so, calculo-terminal.so), so that a run that does not
// show them never maps SDL2, chafa or the libraries under them.
#pragma once

#include "platform/pc/display.h"
#include "platform/shared/display_table.h"

namespace platform {

// Loads the module of the display's row (one that has a module). Returns
// nullptr, after one line on standard error naming the Debian package to
// install, when the module or a library it needs is missing.
const Display* load_display_module(const DisplayRow& display);

}  // namespace platform
