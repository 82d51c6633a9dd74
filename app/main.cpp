#include "app/menu_loop.h"
#include "app/program_state.h"
#include "platform/select/open_display.h"

namespace {
calculo::ProgramState state;  // lives for the whole run
}

int main() {
  platform::open_display();
  calculo::run_program(state);
  return 0;
}
