// Runs a program on this terminal with the terminal's size saying no
// pixels, as the sizes of some terminals do; the rows and columns stay.
//   hidden_cell_pixels PROGRAM [ARGUMENT...]
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: hidden_cell_pixels PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  struct winsize size;
  if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0) {
    std::perror("hidden_cell_pixels: the terminal's size");
    return 1;
  }
  size.ws_xpixel = 0;
  size.ws_ypixel = 0;
  if (ioctl(STDIN_FILENO, TIOCSWINSZ, &size) != 0) {
    std::perror("hidden_cell_pixels: the terminal's size");
    return 1;
  }
  execvp(argv[1], argv + 1);
  std::perror(argv[1]);
  return 127;
}
