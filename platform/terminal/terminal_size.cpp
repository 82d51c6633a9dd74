/*
 * Pixels reported with the window size win over an answered cell size: reading the size records
 * which source was used, and that flag later makes a new answer count or be ignored.
 */
#include "platform/terminal/terminal_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

TerminalSize read_terminal_size(const TerminalAnswers& answers) {
  TerminalSize size;
  struct winsize reported;
  // A zero count would divide by zero below; then, as when ioctl fails, the default rows and
  // columns stay.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &reported) == 0 && reported.ws_col > 0 && reported.ws_row > 0) {
    size.rows = reported.ws_row;
    size.columns = reported.ws_col;
    // No cell is taken as larger than the picture at twice its size,
    // whatever the terminal says.
    size.cell_width = reported.ws_xpixel > 0 ? std::min(reported.ws_xpixel / reported.ws_col, 2 * kScreenWidth) : 0;
    size.cell_height = reported.ws_ypixel > 0 ? std::min(reported.ws_ypixel / reported.ws_row, 2 * kScreenHeight) : 0;
    // Division drops the remainder: 1000 pixels over 80 columns give 12. If either side is 0, an
    // answer replaces both.
    size.size_gives_pixels = size.cell_width > 0 && size.cell_height > 0;
  }
  if (!size.size_gives_pixels && answers.cell_width() > 0) {
    size.cell_width = answers.cell_width();
    size.cell_height = answers.cell_height();
  }
  return size;
}

bool take_cell_size_answer(TerminalSize& size, const TerminalAnswers& answers) {
  if (size.size_gives_pixels) return false;
  if (size.cell_width == answers.cell_width() && size.cell_height == answers.cell_height()) return false;
  size.cell_width = answers.cell_width();
  size.cell_height = answers.cell_height();
  return true;
}

}  // namespace platform
