// The terminal display's frames in braille symbols for a 100x40 terminal
// (256 colours), with the texts written as characters over the symbols as
// the display does: a frame of the combined view as it draws, one readout
// on from the frame before, and a frame of a picture that did not change;
// with the bytes each sends.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/combined_view.h"
#include "bench/framed_drawing.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/model.h"
#include "platform/pc/picture.h"
#include "platform/pc/reset.h"
#include "platform/terminal/graphics.h"
#include "platform/terminal/palette_codes.h"
#include "platform/terminal/text_overlay.h"

namespace {

char term_setting[] = "TERM=xterm-256color";
char* environment[] = {term_setting, nullptr};

// The combined view, drawn to the end on a PC just switched on.
void draw_combined_view() {
  platform::reset_pc();
  benchmarks::draw_combined_view();
}

void BM_TerminalFrame(benchmark::State& bench) {
  const bool changing = bench.range(0) != 0;
  draw_combined_view();
  const platform::TerminalProfile profile = platform::detect_terminal_profile(environment);
  platform::start_graphics_renderer(environment, profile);
  const platform::CellArea area = platform::four_by_three_area(40, 100, 8, 16);
  static std::uint8_t picture[platform::kPictureCapacity];
  platform::GraphicsTextOverlay texts;
  const platform::PaletteCodes codes(profile.text_depth);
  std::string out;
  double x = 1.5;
  std::size_t bytes = 0;
  for (auto _ : bench) {
    if (changing) {  // the next readout, as a sweep steps on between frames
      pc::gotoxy(1, 2);
      pc::printf("%lf", x += 0.03);
    }
    out.clear();
    const int height = platform::render_picture(picture);
    texts.prepare(platform::model().graphics_texts, height, area);
    platform::append_graphics_frame(out, picture, height, area, 8, 16, false, codes, &texts);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  bench.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  platform::stop_graphics_renderer();
  pc::closegraph();
}
BENCHMARK(BM_TerminalFrame)->Arg(1)->Arg(0)->ArgNames({"changing"})->Unit(benchmark::kMillisecond);

// A whole drawing of the combined view as pixels, a frame every 800
// readouts as the display sends them (bench/framed_drawing.h): the time of
// the drawing with its frames, and the bytes the frames send. Sixels on
// cells of 8x16 pixels, which the terminal says (sixel parts need that);
// kitty and iTerm2 stretch their pictures over the cells, whatever they
// measure.
void BM_PixelDrawing(benchmark::State& bench) {
  const auto output = static_cast<platform::GraphicsOutput>(bench.range(0));
  const benchmarks::PixelTerminal terminal{output, static_cast<int>(bench.range(2)), static_cast<int>(bench.range(1)),
                                           8, 16};
  std::size_t bytes = 0;
  std::size_t whole = 0;
  std::size_t frames = 0;
  for (auto _ : bench) {
    const benchmarks::FramedDrawing drawing = benchmarks::draw_framed_combined_view(terminal);
    for (const std::string& frame : drawing.frames) bytes += frame.size();
    whole = drawing.whole.size();
    frames = drawing.frames.size();
  }
  bench.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  bench.counters["whole_picture"] = static_cast<double>(whole);
  bench.counters["frames"] = static_cast<double>(frames);
}
void pixel_cases(benchmark::internal::Benchmark* bench) {
  for (const platform::GraphicsOutput output :
       {platform::GraphicsOutput::kitty, platform::GraphicsOutput::sixels, platform::GraphicsOutput::iterm2}) {
    bench->Args({static_cast<int>(output), 100, 40});
    bench->Args({static_cast<int>(output), 200, 60});
  }
}
BENCHMARK(BM_PixelDrawing)->Apply(pixel_cases)->ArgNames({"output", "columns", "rows"})->Unit(benchmark::kMillisecond);

}  // namespace
