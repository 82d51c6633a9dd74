// The pace of the drawings in the displays a person watches.
#pragma once

namespace platform {

// Readouts a second allowed in graphics mode, from CALCULO_SPEED (default
// 4000; 0 means unpaced). A bad value is a message and exit status 2.
long readout_pace_per_second();

}  // namespace platform
