// Descriptors 0, 1 and 2 that the program was started without (`2>&-`)
// are taken by /dev/null before anything else runs: otherwise the first
// file the program opens (a worksheet, a snapshot) would get the number,
// and every line meant for standard error would go into it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Each is opened the other way round (standard input for writing, the
// outputs for reading), as the C library does for set-user-ID programs, so
// that reading or writing it still fails as it did while it was closed.
// Where /dev/null cannot be opened, the root folder as a bare path, which
// can be neither read nor written, holds the number.
void hold_closed_standard_descriptors(int, char**, char**) {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    int held = open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY);
    if (held < 0) held = open("/", O_PATH | O_DIRECTORY);
    if (held >= 0 && held != descriptor) {
      dup2(held, descriptor);
      close(held);
    }
  }
}

// The executable's pre-initialisers run before the constructors of every
// library and of the program itself.
[[gnu::used, gnu::section(".preinit_array")]] void (*hold_at_start)(int, char**,
                                                                    char**) = hold_closed_standard_descriptors;

}  // namespace
