#include "fuzz/exit_trap.h"

#include <cstdlib>

namespace fuzz {
std::jmp_buf* exit_jump = nullptr;
int exit_status = 0;
}  // namespace fuzz

// The linker sends every call of exit here (-Wl,--wrap=exit).
extern "C" [[noreturn]] void __real_exit(int status);
extern "C" [[noreturn]] void __wrap_exit(int status) {
  if (fuzz::exit_jump) {
    fuzz::exit_status = status;
    std::longjmp(*fuzz::exit_jump, 1);
  }
  __real_exit(status);
}
