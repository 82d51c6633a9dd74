/*
 * Looks CALCULO_SPEED up through setting_number at each call, keeping no copy here.
 */
#include "platform/shared/pace.h"

#include "platform/pc/settings.h"

namespace platform {

long readout_pace_per_second() {
  return setting_number("CALCULO_SPEED", 4000, 100000000, "valores de x por segundo; 0, sin pausa");
}

}  // namespace platform
