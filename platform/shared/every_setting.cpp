/*
 * Turns the display's word into its place in the list, and runs the setting readers for their
 * checks alone.
 */
#include "platform/shared/every_setting.h"

#include "platform/pc/settings.h"
#include "platform/shared/pace.h"

namespace platform {

int chosen_display() { return setting_word("CALCULO_DISPLAY", {"window", "terminal", "headless"}); }

void check_every_setting() {
  chosen_display();
  setting_word("CALCULO_GRAPHICS", {"on", "off"});
  readout_pace_per_second();
}

}  // namespace platform
