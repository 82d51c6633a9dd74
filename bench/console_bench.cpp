#include <benchmark/benchmark.h>

#include "platform/headless/headless.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"

namespace {

// One abscissa readout drawn over the graphics, as every sweep step does:
// put in place at once (a display that reads the graphics texts, as the
// terminal does), or left waiting for the next one (the headless display).
void BM_GraphicsReadout(benchmark::State& state) {
  platform::reset_pc();
  if (state.range(0) != 0) platform::headless_start("");
  std::int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
  // The abscissas of option 5's sweeps at scale 50, over and over.
  double x = -3;
  for (auto _ : state) {
    pc::gotoxy(1, 2);
    pc::printf("%lf", x);
    x += 0.0006;
    if (x >= 3.2) x = -3;
  }
  pc::closegraph();
}
BENCHMARK(BM_GraphicsReadout)->Arg(0)->Arg(1)->ArgNames({"waiting"});

}  // namespace
