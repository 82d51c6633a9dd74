#include <benchmark/benchmark.h>

#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/reset.h"

namespace {

void start_graphics() {
  platform::reset_pc();
  std::int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
}

// The views' polylines are mostly segments of a pixel or two.
void BM_LineOnePixel(benchmark::State& state) {
  start_graphics();
  for (auto _ : state) pc::line(100, 100, 100, 100);
  pc::closegraph();
}
BENCHMARK(BM_LineOnePixel);

void BM_LineShortSlope(benchmark::State& state) {
  start_graphics();
  for (auto _ : state) pc::line(100, 100, 101, 103);
  pc::closegraph();
}
BENCHMARK(BM_LineShortSlope);

// A nearly flat line far wider than the screen, as a tangent is.
void BM_LineFullWidthClipped(benchmark::State& state) {
  start_graphics();
  for (auto _ : state) pc::line(-100000, 240, 100000, 241);
  pc::closegraph();
}
BENCHMARK(BM_LineFullWidthClipped);

void BM_LineSteepClipped(benchmark::State& state) {
  start_graphics();
  for (auto _ : state) pc::line(320, -100000, 321, 100000);
  pc::closegraph();
}
BENCHMARK(BM_LineSteepClipped);

void BM_LineScreenDiagonal(benchmark::State& state) {
  start_graphics();
  for (auto _ : state) pc::line(0, 0, 639, 479);
  pc::closegraph();
}
BENCHMARK(BM_LineScreenDiagonal);

// End points a billion pixels away take the 128-bit path.
void BM_LineFarEndPoints(benchmark::State& state) {
  start_graphics();
  for (auto _ : state) pc::line(320 - 1000000007, 240 - 700000001, 320 + 1000000007, 240 + 700000001);
  pc::closegraph();
}
BENCHMARK(BM_LineFarEndPoints);

void BM_CircleSmall(benchmark::State& state) {
  start_graphics();
  for (auto _ : state) pc::circle(295, 245, 4);
  pc::closegraph();
}
BENCHMARK(BM_CircleSmall);

void BM_OuttextxyLabel(benchmark::State& state) {
  start_graphics();
  for (auto _ : state) pc::outtextxy(10, 10, "Escala: 25");
  pc::closegraph();
}
BENCHMARK(BM_OuttextxyLabel);

}  // namespace
