// Which display runs: the setting, or what the session offers, and the
// window and terminal displays loaded as modules only when chosen.
#pragma once

namespace platform {

// Picks the display from CALCULO_DISPLAY (or from what the session offers
// when it is unset), loads it and opens it. A bad setting, a display whose
// module or libraries are missing, or a display that cannot be opened, is a
// one-line message on standard error and exit status 2. Registers the
// display's shutdown to run at every exit.
void open_display();

}  // namespace platform
