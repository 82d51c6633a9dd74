// Snapshots as the headless display writes them: of the combined view of
// x^3 - 3x at scale 50 (NAME.png and NAME.pix), and of the text screen the
// program leaves at its end (NAME.png, NAME.txt, NAME.attr).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/combined_view.h"
#include "platform/headless/snapshot.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/reset.h"

namespace {

std::string snapshot_folder() {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "calculo-snapshot-bench";
  std::filesystem::create_directories(path);
  return path.string();
}

void BM_Snapshot(benchmark::State& bench) {
  const bool graphics = bench.range(0) != 0;
  platform::reset_pc();
  if (graphics) {
    benchmarks::draw_combined_view();
  } else {  // the end of a run: light grey on black, cleared
    pc::textcolor(7);
    pc::textbackground(0);
    pc::clrscr();
  }
  const std::string folder = snapshot_folder();
  std::string error;
  for (auto _ : bench) {
    if (!platform::write_snapshot(folder, "bench", &error)) bench.SkipWithError(error.c_str());
  }
  pc::closegraph();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Snapshot)->Arg(1)->Arg(0)->ArgNames({"graphics"})->Unit(benchmark::kMillisecond);

}  // namespace
