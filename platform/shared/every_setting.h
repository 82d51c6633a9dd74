// The program's settings (environment variables), all checked at once.
#pragma once

#include <optional>

#include "platform/shared/display_table.h"

namespace platform {

// Checks CALCULO_DISPLAY, CALCULO_GRAPHICS and CALCULO_SPEED before anything
// starts, whatever reads them later: a bad value is one line and status 2,
// the same for the program and for every option that draws.
void check_every_setting();

// The display CALCULO_DISPLAY names, by the words of the display table;
// nothing when it is not set.
std::optional<DisplayId> chosen_display();

}  // namespace platform
