// Arbitrary bytes become the keys typed into the whole program: menu,
// prompts, information page and views. However they are typed, the run must
// end once the keys run out, with status 0 (option 7), 1 (graphics start
// failed) or 3 (keys ran out while the program waits).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/menu_loop.h"
#include "app/program_state.h"
#include "fuzz/exit_trap.h"
#include "platform/pc/console.h"
#include "platform/headless/headless.h"

namespace {
constexpr std::size_t kMaxKeys = 400;
calculo::ProgramState state;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxKeys) size = kMaxKeys;
  std::string script;
  for (std::size_t at = 0; at < size; ++at) script += "{code " + std::to_string(data[at]) + "}";
  platform::reset_console();
  if (!platform::headless_start(script)) std::abort();
  state = calculo::ProgramState{};
  int status = fuzz::run_until_exit([] { calculo::run_program(state); });
  if (status == -1) status = 0;  // returned from the program: main's status
  if (status != 0 && status != 1 && status != 3) {
    std::fprintf(stderr, "the program ended with status %d\n", status);
    std::abort();
  }
  return 0;
}
