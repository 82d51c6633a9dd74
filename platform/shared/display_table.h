// The displays a run may show the PC on, one row each: the word that
// CALCULO_DISPLAY takes for it, and its module with the Debian packages of
// the libraries it links (none for the headless display, which is linked
// into the program). The settings, the display choice and its loader read
// the rows; the build makes a module for each row that has one, and a test
// checks the two agree. The browser's display is the web build's only.
#pragma once

#include <optional>
#include <span>

#include "platform/shared/module_file.h"

namespace platform {

enum class DisplayId { window, terminal, headless };

struct DisplayRow {
  DisplayId id;
  const char* word;
  // module.name is nullptr for a display linked into the program.
  ModuleNeeds module;
};

std::span<const DisplayRow> every_display();
const DisplayRow& display_row(DisplayId id);

}  // namespace platform
