// Each graph view drawn from its graphics start to its closing wait, with no
// pacing, as the headless display runs it: x^3 - 3x at scale 50, and the
// worst cases, every coefficient 0 or 1e-45 at scale 1, where every sweep
// step draws a whole line across the screen. The worst case of option 3
// also with a display that must see every key test (the window's, the
// terminal's).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "calculus/program_state.h"
#include "graphs/view_frame.h"
#include "graphs/views.h"
#include "platform/headless/headless.h"
#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/reset.h"

namespace {

using calculo::ProgramState;

enum class Polynomial { cubic, zero, tiny };

ProgramState prepared_state(Polynomial polynomial, int scale) {
  ProgramState state{};
  state.ingresado = 1;
  state.derivado = 1;
  if (polynomial == Polynomial::cubic) {  // x^3 - 3x and 3x^2 - 3
    state.c = 1;
    state.e = -3;
    state.cd = 3;
    state.ed = -3;
  }
  if (polynomial == Polynomial::tiny) {  // 1e-45 typed for each, then derived
    state.a = state.b = state.c = state.d = state.e = state.f = 1e-45f;
    state.ad = 5.0f * state.a;
    state.bd = 4.0f * state.b;
    state.cd = 3.0f * state.c;
    state.dd = 2.0f * state.d;
    state.ed = state.e;
  }
  state.esc = static_cast<std::int16_t>(scale);
  pc::itoa(state.esc, state.escala, 10);
  return state;
}

using Drawing = void (*)(ProgramState&);

void nothing() {}
bool opened() { return true; }
void no_key_ever() { std::abort(); }
const platform::Display every_key_test = {"every key test", opened,  nothing, nullptr,
                                          no_key_ever,      nothing, nothing, false};

void draw_view(benchmark::State& bench, Drawing draw, Polynomial polynomial, int scale) {
  for (auto _ : bench) {
    ProgramState state = prepared_state(polynomial, scale);
    calculo::start_graphics(state);
    draw(state);
    pc::closegraph();
    benchmark::DoNotOptimize(state.x);
  }
}

void BM_View(benchmark::State& bench, Drawing draw, Polynomial polynomial, int scale) {
  platform::reset_pc();
  platform::headless_start("");
  draw_view(bench, draw, polynomial, scale);
}

void BM_ViewTestingEveryKey(benchmark::State& bench, Drawing draw, Polynomial polynomial, int scale) {
  platform::reset_pc();
  platform::attach_display(every_key_test);
  draw_view(bench, draw, polynomial, scale);
}

BENCHMARK_CAPTURE(BM_View, function_cubic_50, calculo::draw_function_graph, Polynomial::cubic, 50)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_View, derivative_cubic_50, calculo::draw_derivative_graph, Polynomial::cubic, 50)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_View, combined_cubic_50, calculo::draw_combined_graph, Polynomial::cubic, 50)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_View, function_zero_1, calculo::draw_function_graph, Polynomial::zero, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_View, derivative_zero_1, calculo::draw_derivative_graph, Polynomial::zero, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_View, combined_zero_1, calculo::draw_combined_graph, Polynomial::zero, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_View, function_tiny_1, calculo::draw_function_graph, Polynomial::tiny, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_View, derivative_tiny_1, calculo::draw_derivative_graph, Polynomial::tiny, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_View, combined_tiny_1, calculo::draw_combined_graph, Polynomial::tiny, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ViewTestingEveryKey, function_zero_1, calculo::draw_function_graph, Polynomial::zero, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_View, information, calculo::draw_information_graphics, Polynomial::zero, 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
