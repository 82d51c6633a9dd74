// Lets a fuzz target run the whole program in-process: the program ends by
// calling exit, which these targets are linked to turn into a jump back.
#pragma once

#include <csetjmp>

namespace fuzz {

// Runs body; returns -1 when it returned, or the status it passed to exit.
template <typename Body>
int run_until_exit(Body body);

extern std::jmp_buf* exit_jump;
extern int exit_status;

template <typename Body>
int run_until_exit(Body body) {
  std::jmp_buf jump;
  exit_jump = &jump;
  if (setjmp(jump) == 0) {
    body();
    exit_jump = nullptr;
    return -1;
  }
  exit_jump = nullptr;
  return exit_status;
}

}  // namespace fuzz
