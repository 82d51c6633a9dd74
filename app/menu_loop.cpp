// Placeholder until the menu loop lands: waits for a key and ends.
#include "app/menu_loop.h"

#include "platform/console.h"

namespace calculo {
void run_program(ProgramState& state) {
  state.indi = 0;
  state.ingresado = 0;
  state.derivado = 0;
  pc::textcolor(15);
  pc::textbackground(9);
  pc::clrscr();
  pc::getch();
}
}  // namespace calculo
