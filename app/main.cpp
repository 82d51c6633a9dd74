#include <signal.h>

#include "app/commands/commands.h"
#include "app/menu_loop.h"
#include "calculus/program_state.h"
#include "platform/pc/exit_status.h"
#include "platform/select/open_display.h"

namespace {
calculo::ProgramState state;  // lives for the whole run
}

int main(int argc, char** argv) {
  // A file-size limit makes a write fail, which every writer reports, rather
  // than end the run.
  signal(SIGXFSZ, SIG_IGN);
  // Options are for teachers and scripts; the program itself takes none.
  if (argc > 1) return calculo::run_command_line(argc, argv);
  platform::open_display();
  calculo::run_program(state);
  return platform::kExitSuccess;
}
