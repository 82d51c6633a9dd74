#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#include "app/commands/commands.h"
#include "app/menu_loop.h"
#include "calculus/program_state.h"
#include "platform/pc/exit_status.h"
#include "platform/select/open_display.h"

namespace {

calculo::ProgramState state;  // lives for the whole run

// Memory that cannot be had ends the run with one line, as any other limit
// does, and the display gives back what it changed; the line is written
// without taking memory, and a second failure on the way out ends at once.
[[noreturn]] void out_of_memory() {
  static bool leaving = false;
  constexpr char kLine[] = "calculo: no alcanza la memoria\n";
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  if (leaving) _exit(platform::kExitBadInput);
  leaving = true;
  std::exit(platform::kExitBadInput);
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit makes a write fail, which every writer reports, rather
  // than end the run.
  signal(SIGXFSZ, SIG_IGN);
  std::set_new_handler(out_of_memory);
  // Options are for teachers and scripts; the program itself takes none.
  if (argc > 1) return calculo::run_command_line(argc, argv);
  platform::open_display();
  calculo::run_program(state);
  return platform::kExitSuccess;
}
