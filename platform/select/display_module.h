// The window and terminal displays live in modules beside the program
// (calculo-window.so, calculo-terminal.so), so that a run that does not
// show them never maps SDL2, chafa or the libraries under them.
#pragma once

#include "platform/pc/display.h"

namespace platform {

// The name of the function every display module exports; it returns the
// module's display.
inline constexpr const char* kDisplayModuleEntry = "calculo_display_module";

// Loads the module of the display called name ("window" or "terminal").
// Returns nullptr, after one line on standard error naming the Debian
// package to install, when the module or a library it needs is missing.
const Display* load_display_module(const char* name);

}  // namespace platform
