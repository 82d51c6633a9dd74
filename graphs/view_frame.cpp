// The start, sweep helpers and end shared by the graph views.
#include "graphs/view_frame.h"

#include <cstdlib>

#include "platform/console.h"
#include "platform/graphics.h"

namespace calculo {

namespace {

// Rows 19 to 21 of the menu screen are empty; a long or repeated line typed
// at the prompt may have reached them.
void wipe_scale_entry() {
  pc::printf("%49s", "");  // rest of row 18, from column 32
  for (int row = 19; row <= 21; ++row) {
    pc::gotoxy(1, row);
    pc::printf("%80s", "");
  }
  pc::gotoxy(32, 18);
}

}  // namespace

void ask_scale(ProgramState& state) {
  for (;;) {
    pc::gotoxy(10, 18);
    pc::printf("Ingrese la escala(%%): ");
    wipe_scale_entry();
    const int converted = pc::scanf("%d", &state.esc);
    if (converted == 0 || pc::scanf_out_of_range()) {
      pc::discard_pending_input();  // the line that held no usable number
      continue;
    }
    if (state.esc >= 1) break;
  }
  pc::itoa(state.esc, state.escala, 10);
}

void start_graphics(ProgramState& state) {
  state.GraphDriver = pc::DETECT;
  pc::initgraph(&state.GraphDriver, &state.GraphMode, "");
  state.ErrorCode = static_cast<std::int16_t>(pc::graphresult());
  if (state.ErrorCode != 0) {
    pc::printf(" Error en modo grafico: %s\n", pc::grapherrormsg(state.ErrorCode));
    std::exit(1);
  }
}

void show_abscissa(const ProgramState& state) {
  pc::gotoxy(1, 2);
  pc::printf("%lf", state.x);
}

bool key_pressed() { return pc::kbhit() != 0; }

void discard_abort_key(const ProgramState& state, int bound) {
  if (scale(state) * state.x < bound) pc::getch();
}

void close_view() {
  pc::getch();
  pc::closegraph();
}

}  // namespace calculo
