#include "bench/view_inputs.h"

#include <cstdlib>

#include "console/coefficients.h"
#include "graphs/view_frame.h"
#include "graphs/views.h"
#include "platform/headless/headless.h"
#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/reset.h"

namespace view_inputs {

calculo::ProgramState prepared_state(const Input& input) {
  calculo::ProgramState state{};
  state.a = input.coefficients[0];
  state.b = input.coefficients[1];
  state.c = input.coefficients[2];
  state.d = input.coefficients[3];
  state.e = input.coefficients[4];
  state.f = input.coefficients[5];
  state.ingresado = 1;
  calculo::differentiate(state);
  state.esc = static_cast<std::int16_t>(input.scale);
  pc::itoa(state.esc, state.escala, 10);
  return state;
}

const std::array<View, 3> kViews = {{
    {"function", calculo::draw_function_graph},
    {"derivative", calculo::draw_derivative_graph},
    {"combined", calculo::draw_combined_graph},
}};

namespace {

void nothing() {}
bool opened() { return true; }
void no_key_ever() { std::abort(); }
const platform::Display every_key_test = {"every key test", opened,  nothing, nullptr,
                                          no_key_ever,      nothing, nothing, false};

}  // namespace

void attach_headless() {
  platform::reset_pc();
  platform::headless_start("");
}

void attach_testing_every_key() {
  platform::reset_pc();
  platform::attach_display(every_key_test);
}

void draw_once(Drawing draw, const Input& input) {
  calculo::ProgramState state = prepared_state(input);
  calculo::start_graphics(state);
  draw(state);
  pc::closegraph();
}

}  // namespace view_inputs
