// Each graph view drawn from its graphics start to its closing wait, with no
// pacing, as the headless display runs it, with a display that must see
// every key test (as the window and the terminal did before they read the
// clock only at every so many), and with one that sees them as the window
// does now (every test counted, the clock read at every so many), beside
// the floor of the second, the same number of key tests alone, for each of
// the named inputs (bench/view_inputs.h).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/view_inputs.h"
#include "graphs/views.h"
#include "platform/pc/key_tests.h"

namespace {

using view_inputs::Input;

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
      for (const view_inputs::NamedInput& named : view_inputs::kNamedInputs) {
        const std::string name = std::string(bench.name) + "/" + view.name + "_" + named.name;
        benchmark::RegisterBenchmark(name.c_str(), bench.function, view.draw, named.input)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  return true;
}();

}  // namespace
