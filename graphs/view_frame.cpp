// The start, sweep helpers, fixed drawings and end shared by the graph views.
#include "graphs/view_frame.h"

#include <cstdlib>

#include "platform/pc/console.h"
#include "platform/pc/exit_status.h"
#include "platform/pc/graphics.h"

namespace calculo {

namespace {

constexpr int kScaleRow = 18;
constexpr int kScaleEchoColumn = 32;  // after the 22 columns of the prompt

}  // namespace

void ask_scale(ProgramState& state) {
  for (;;) {
    pc::gotoxy(10, kScaleRow);
    pc::printf("Ingrese la escala(%%): ");
    const int converted = pc::scanf("%d", &state.esc);
    if (converted == 1 && !pc::scanf_out_of_range() && state.esc >= 1) break;
    // Like a bad menu option: a line without a usable number is thrown
    // away; what follows a refused number stays for the next reading.
    if (converted == 0 || pc::scanf_out_of_range()) pc::discard_pending_input();
    platform::wipe_typed_echo(kScaleRow, kScaleEchoColumn);
  }
  pc::itoa(state.esc, state.escala, 10);
}

bool enter_graphics(ProgramState& state) {
  state.GraphDriver = pc::DETECT;
  pc::initgraph(&state.GraphDriver, &state.GraphMode, "");
  state.ErrorCode = static_cast<std::int16_t>(pc::graphresult());
  return state.ErrorCode == pc::grOk;
}

void start_graphics(ProgramState& state) {
  if (!enter_graphics(state)) {
    pc::printf(" Error en modo grafico: %s\n", pc::grapherrormsg(state.ErrorCode));
    std::exit(platform::kExitFailed);
  }
}

void show_abscissa(const ProgramState& state) {
  pc::gotoxy(1, 2);
  pc::print_six_decimals(state.x);
}

bool key_pressed() { return pc::kbhit() != 0; }

long steps_without_key(long count) {
  const long quiet = pc::take_quiet_kbhits(count);
  if (quiet > 0) return quiet;
  return key_pressed() ? 0 : 1;
}

void discard_abort_key(const ProgramState& state, int bound) {
  if (scale(state) * state.x < bound) pc::getch();
}

void close_view() {
  pc::getch();
  pc::closegraph();
}

void draw_fixed(const ProgramState& state, std::span<const FixedDrawing> items) {
  for (const FixedDrawing& item : items) {
    pc::setcolor(item.color);
    switch (item.kind) {
      case FixedDrawing::kText: pc::outtextxy(item.x, item.y, item.text); break;
      case FixedDrawing::kScaleText: pc::outtextxy(item.x, item.y, state.escala); break;
      case FixedDrawing::kLine: pc::line(item.x, item.y, item.to_x, item.to_y); break;
      case FixedDrawing::kCircle: pc::circle(item.x, item.y, item.radius); break;
    }
  }
}

}  // namespace calculo
