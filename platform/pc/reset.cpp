#include "platform/pc/reset.h"

#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"

namespace platform {

void reset_pc() {
  detach_display();
  reset_console_state();
  clear_keys();
  reset_graphics_state();
  reset_model();
}

}  // namespace platform
