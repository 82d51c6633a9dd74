#include <benchmark/benchmark.h>

#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/model.h"

namespace {

// One abscissa readout drawn over the graphics, as every sweep step does.
void BM_GraphicsReadout(benchmark::State& state) {
  platform::reset_console();
  std::int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
  double x = -1.234567;
  for (auto _ : state) {
    pc::gotoxy(1, 2);
    pc::printf("%lf", x);
    x += 0.0006;
  }
  pc::closegraph();
}
BENCHMARK(BM_GraphicsReadout);

}  // namespace
