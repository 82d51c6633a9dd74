// The display the PC shows itself on, attached once at start.
#pragma once

#include "platform/pc/display.h"

namespace platform {

void attach_display(const Display& display);
// Back to no display, as at start.
void detach_display();
// Until a display is attached, a wait for a key ends the program with a
// message and status 2: nothing could ever deliver the key.
const Display& attached_display();

}  // namespace platform
