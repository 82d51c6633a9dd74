// Coefficient entry (option 1) and differentiation (option 2).
#include "console/coefficients.h"

#include <cmath>

#include "platform/pc/console.h"

namespace calculo {

namespace {

constexpr int kPromptColumn = 10;
constexpr int kEchoColumn = 22;  // the prompts are 12 columns wide

// Reads one coefficient at its prompt until the reading gives a finite float
// whose derivative coefficient, the same float product that differentiation
// forms, is finite too. A rejected reading throws away the rest of its typed
// line and asks again at the same place.
float read_coefficient(int row, const char* prompt, float derivative_factor) {
  for (;;) {
    pc::gotoxy(kPromptColumn, row);
    pc::printf("%s", prompt);
    float value = 0;
    const int converted = pc::scanf("%f", &value);
    if (converted == 1 && std::isfinite(value) && std::isfinite(derivative_factor * value)) return value;
    pc::discard_pending_input();
    // The rows below hold only prompts not yet written and the previous
    // formula lines, which the next pass of the menu redraws anyway.
    platform::wipe_typed_echo(row, kEchoColumn);
  }
}

}  // namespace

void enter_coefficients(ProgramState& state) {
  state.a = read_coefficient(16, "Ingrese a?: ", 5.0f);
  state.b = read_coefficient(17, "Ingrese b?: ", 4.0f);
  state.c = read_coefficient(18, "Ingrese c?: ", 3.0f);
  state.d = read_coefficient(19, "Ingrese d?: ", 2.0f);
  state.e = read_coefficient(20, "Ingrese e?: ", 1.0f);
  state.f = read_coefficient(21, "Ingrese f?: ", 1.0f);
  state.ingresado = 1;
  state.derivado = 0;
}

void differentiate(ProgramState& state) {
  state.ad = 5.0f * state.a;
  state.bd = 4.0f * state.b;
  state.cd = 3.0f * state.c;
  state.dd = 2.0f * state.d;
  state.ed = state.e;
  state.derivado = 1;
}

}  // namespace calculo
