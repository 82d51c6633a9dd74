// The page starts the program with no arguments, and there is no command
// line in a browser: the options of the native program (pictures, points)
// are not in the web build, which has no PNG writer; the exact points are
// in the page's own panel.
#include "app/commands/commands.h"
#include "platform/pc/exit_status.h"

namespace calculo {

int run_command_line(int, const char* const*) {
  platform::complain("el programa del navegador no lleva opciones");
  return platform::kExitBadInput;
}

}  // namespace calculo
