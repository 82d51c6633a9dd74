// Each graph view drawn from its graphics start to its closing wait, with no
// pacing, as the headless display runs it, with a display that must see
// every key test (as the window and the terminal did before they read the
// clock only at every so many), and with one that sees them as the window
// does now (every test counted, the clock read at every so many), beside
// the floor of the second, the same number of key tests alone:
// x^3 - 3x at scale 50, and
// the worst cases, every coefficient 0 or 1e-45 at scale 1, where every
// sweep step draws a whole line across the screen, polynomials close to 0
// whose tangents tilt across a row or two, and the slowest inputs that
// calculo_worst_inputs found.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/view_inputs.h"
#include "graphs/views.h"
#include "platform/pc/key_tests.h"

namespace {

using view_inputs::Input;

struct NamedInput {
  const char* name;
  Input input;
};

const NamedInput kInputs[] = {
    {"cubic_50", {{0, 0, 1, 0, -3, 0}, 50}},
    {"zero_1", {{0, 0, 0, 0, 0, 0}, 1}},
    {"tiny_1", {{1e-45f, 1e-45f, 1e-45f, 1e-45f, 1e-45f, 1e-45f}, 1}},
    {"shallow_1", {{0, 0, 0, 0, 1e-5f, 0}, 1}},
    {"near_zero_1", {{-1.05e-35f, -3.16e-29f, -6.91e-14f, 3.13e-20f, -7.13e-23f, 0}, 1}},
    {"searched_1",
     {{-2.07274995e-19f, 9.06271237e-30f, 1.09481914e-27f, -2.35894236e-27f, -3.64142919e-21f, -1.20464304e-39f}, 1}},
    {"searched_before_1", {{-1.33420436e-17f, 0, 2.00977309e-39f, 0, 1.60824025e-26f, 1.57563579e-28f}, 1}},
    {"searched_2", {{-5.20726153e-39f, -1.07251181e-40f, -5.02038664e-14f, 0, 0, -9.67539056e-28f}, 2}},
    {"searched_combined_1",
     {{-1.69423711e-37f, 6.69720066e-07f, 3.43133031e-31f, 1.23811433e-05f, 5.33708635e-06f, 0}, 1}},
    {"searched_cubic_1",
     {{1.02084593e-41f, 6.33756185e-36f, -2.00649106e-23f, -7.08427657e-31f, 3.19783251e-30f, 1.73035277e-39f}, 1}},
};

void BM_View(benchmark::State& bench, view_inputs::Drawing draw, Input input) {
  view_inputs::attach_headless();
  for (auto _ : bench) view_inputs::draw_once(draw, input);
}

void BM_ViewTestingEveryKey(benchmark::State& bench, view_inputs::Drawing draw, Input input) {
  view_inputs::attach_testing_every_key();
  for (auto _ : bench) view_inputs::draw_once(draw, input);
}

void BM_ViewSeeingKeysAsTheWindow(benchmark::State& bench, view_inputs::Drawing draw, Input input) {
  view_inputs::attach_seeing_keys_as_the_window();
  for (auto _ : bench) view_inputs::draw_once(draw, input);
  bench.counters["key_tests"] =
      static_cast<double>(view_inputs::key_tests_seen_as_the_window()) / static_cast<double>(bench.iterations());
}

// The floor of seeing every key test as a call of the display: as many
// key tests as the drawing makes, as a sweep makes them, and nothing else.
void BM_KeyTestsAlone(benchmark::State& bench, view_inputs::Drawing draw, Input input) {
  view_inputs::attach_seeing_keys_as_the_window();
  view_inputs::draw_once(draw, input);
  const long tests = view_inputs::key_tests_seen_as_the_window();
  view_inputs::attach_testing_every_key();
  const pc::KeyTests key_tests;
  for (auto _ : bench) {
    for (long test = 0; test < tests; ++test) benchmark::DoNotOptimize(key_tests.key_hit());
  }
  bench.counters["key_tests"] = static_cast<double>(tests);
}

void BM_Information(benchmark::State& bench) {
  view_inputs::attach_headless();
  for (auto _ : bench) view_inputs::draw_once(calculo::draw_information_graphics, {{}, 1});
}
BENCHMARK(BM_Information)->Unit(benchmark::kMillisecond);

using Benchmark = void (*)(benchmark::State&, view_inputs::Drawing, Input);
const struct {
  const char* name;
  Benchmark function;
} kBenchmarks[] = {{"BM_View", BM_View},
                   {"BM_ViewTestingEveryKey", BM_ViewTestingEveryKey},
                   {"BM_ViewSeeingKeysAsTheWindow", BM_ViewSeeingKeysAsTheWindow},
                   {"BM_KeyTestsAlone", BM_KeyTestsAlone}};

const bool registered = [] {
  for (const auto& bench : kBenchmarks) {
    for (const view_inputs::View& view : view_inputs::kViews) {
      for (const NamedInput& named : kInputs) {
        const std::string name = std::string(bench.name) + "/" + view.name + "_" + named.name;
        benchmark::RegisterBenchmark(name.c_str(), bench.function, view.draw, named.input)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  return true;
}();

}  // namespace
