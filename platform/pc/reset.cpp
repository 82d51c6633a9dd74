#include "platform/pc/reset.h"

#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/text_over_graphics.h"

namespace platform {

void reset_pc() {
  // What waits over the graphics first: a readout still waiting is dropped
  // with the rest, not put in place by the detach only to be cleared.
  reset_text_over_graphics();
  reset_graphics_state();
  detach_display();
  reset_console_state();
  clear_keys();
  reset_model();
}

}  // namespace platform
