// The window's frames at twice the picture size (1280x960): the picture
// painted and scaled into pixels, and a whole frame presented. With no
// desktop (DISPLAY unset) the frame goes to SDL's offscreen driver: the same
// painting, without the copy to the X server.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"
#include "platform/shared/scaled_picture.h"
#include "platform/window/window.h"

namespace {

// A full text screen, or graphics with a few lines, as the program shows.
void set_up_screen(bool graphics) {
  platform::reset_pc();
  pc::textcolor(15);
  pc::textbackground(1);
  pc::clrscr();
  for (int row = 1; row <= 25; ++row) {
    pc::gotoxy(1, row);
    pc::cprintf("%-79.79s", "Y = 1.000000Xexp5 + 0.000000Xexp4 - 5.000000X\xC3\xBF + 4.000000X");
  }
  pc::gotoxy(33, 15);
  if (!graphics) return;
  platform::DisplayModel& m = platform::model();
  m.graphics_mode = true;
  std::memset(m.pixels, 0, sizeof m.pixels);
  for (int x = 0; x < platform::kScreenWidth; ++x) m.pixels[240][x] = 8;
  for (int y = 0; y < platform::kScreenHeight; ++y) m.pixels[y][320] = 8;
  platform::mark_changed();
}

// The CPU's part of a frame at 1280x960: the picture, scaled into pixels.
void BM_WindowPictureAtTwice(benchmark::State& state) {
  set_up_screen(state.range(0) != 0);
  static std::uint8_t indices[640 * 480];
  std::vector<std::uint32_t> pixels(1280 * 960);
  std::uint32_t colours[16];
  for (int index = 0; index < 16; ++index) colours[index] = 0xFF000000u | index;
  for (auto _ : state) {
    const int height = platform::paint_picture(indices, true);
    platform::scale_picture(indices, height, colours, pixels.data(), 1280, platform::PictureRect{0, 0, 1280, 960});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WindowPictureAtTwice)->ArgName("graphics")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

bool window_ready() {
  static const bool ready = [] {
    const char* x_display = std::getenv("DISPLAY");
    if (!(x_display && *x_display)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!platform::window_open()) return false;
    std::atexit(platform::window_shutdown);
    platform::window_resize(1280, 960);
    return true;
  }();
  return ready;
}

void BM_WindowFrameAtTwice(benchmark::State& state) {
  if (!window_ready()) {
    state.SkipWithError("no window");
    return;
  }
  set_up_screen(state.range(0) != 0);
  for (auto _ : state) {
    platform::mark_changed();
    platform::window_present_now();
  }
}
BENCHMARK(BM_WindowFrameAtTwice)->ArgName("graphics")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What kbhit costs the views at every step, with the window open: mostly a
// look at the clock, the events and the frame only every few milliseconds.
void BM_WindowPollKeys(benchmark::State& state) {
  if (!window_ready()) {
    state.SkipWithError("no window");
    return;
  }
  set_up_screen(true);
  for (auto _ : state) platform::window_poll_keys();
}
BENCHMARK(BM_WindowPollKeys);

}  // namespace
