// A small program on the window display for its tests: a known text screen
// with the cursor at (5, 3), every key code read printed on standard output,
// and a few keys that change what the window shows:
//   g  graphics mode: black, a dark grey cross through (320, 240)
//   t  text mode again
//   s  a paced sweep of 500 readouts, then "sweep <steps> <milliseconds>"
//   S  a sweep of a million readouts that a key press cuts short
//   q  the end, status 0
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"
#include "platform/window/window.h"

namespace {

void show_text_screen() {
  platform::model().graphics_mode = false;
  pc::textcolor(15);
  pc::textbackground(1);
  pc::clrscr();
  pc::cprintf("Prueba de la ventana");
  pc::gotoxy(5, 3);
}

void show_graphics_screen() {
  platform::DisplayModel& m = platform::model();
  m.graphics_mode = true;
  std::memset(m.pixels, 0, sizeof m.pixels);
  for (int x = 0; x < platform::kScreenWidth; ++x) m.pixels[240][x] = 8;
  for (int y = 0; y < platform::kScreenHeight; ++y) m.pixels[y][320] = 8;
  platform::mark_changed();
}

// Steps as a view's annotation sweep does: a readout, then the key test.
void sweep(long steps) {
  const bool was_graphics = platform::model().graphics_mode;
  if (!was_graphics) show_graphics_screen();
  std::printf("sweeping\n");
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  long done = 0;
  for (double x = 0; done < steps && !pc::kbhit(); ++done, x += 0.001) {
    pc::gotoxy(1, 2);
    pc::printf("%lf", x);
  }
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::printf("sweep %ld %lld\n", done, static_cast<long long>(elapsed.count()));
  std::fflush(stdout);
  if (!was_graphics) show_text_screen();
}

}  // namespace

int main() {
  platform::reset_pc();
  platform::attach_display(platform::window_display);
  if (!platform::window_open()) return 2;
  std::atexit(platform::window_shutdown);
  show_text_screen();
  for (;;) {
    const int key = pc::getch();
    std::printf("%d\n", key);
    if (key == 0) std::printf("%d\n", pc::getch());  // a scan code, not a command
    std::fflush(stdout);
    switch (key) {
      case 'g': show_graphics_screen(); break;
      case 't': show_text_screen(); break;
      case 's': sweep(500); break;
      case 'S': sweep(1000000); break;
      case 'q': return 0;
      default: break;
    }
  }
}
