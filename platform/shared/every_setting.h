// The program's settings (environment variables), all checked at once.
#pragma once

namespace platform {

// Checks CALCULO_DISPLAY, CALCULO_GRAPHICS and CALCULO_SPEED before anything
// starts, whatever reads them later: a bad value is one line and status 2,
// the same for the program and for every option that draws.
void check_every_setting();

// CALCULO_DISPLAY: 0 window, 1 terminal, 2 headless; -1 not set.
int chosen_display();

}  // namespace platform
