#include "platform/shared/pace.h"

#include "platform/pc/settings.h"

namespace platform {

long readout_pace_per_second() {
  return setting_number("CALCULO_SPEED", 4000, 100000000, "the readouts a second (0 for unpaced)");
}

}  // namespace platform
