// Arbitrary bytes become the keys typed into the whole program: menu,
// prompts, information page and views. However they are typed, the run must
// end once the keys run out, with status 0 (option 7), 1 (graphics start
// failed) or 3 (keys ran out while the program waits).
//
// The byte 255 starts a directive: 255 then N (below 255) is {poll N}, so
// that groups of keys arrive at a kbhit call, empty groups and groups longer
// than the keyboard buffer included; 255 twice, or last, is the key 255.
// Every wait for a key must end with a key waiting.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/menu_loop.h"
#include "calculus/program_state.h"
#include "fuzz/exit_trap.h"
#include "platform/headless/headless.h"
#include "platform/pc/attach.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/reset.h"

namespace {
constexpr std::size_t kMaxBytes = 1200;
constexpr std::uint8_t kDirective = 255;
calculo::ProgramState state;

void checked_wait_for_key() {
  platform::headless_display.wait_for_key();
  if (!platform::key_waiting()) {
    std::fprintf(stderr, "a key wait ended with no key waiting\n");
    std::abort();
  }
}

const platform::Display checked_display = {"checked headless",
                                           platform::headless_display.open,
                                           platform::headless_display.poll_keys,
                                           platform::headless_display.take_quiet_polls,
                                           checked_wait_for_key,
                                           platform::headless_display.graphics_text_written,
                                           platform::headless_display.shutdown,
                                           platform::headless_display.reads_graphics_texts};

std::string script_for(const std::uint8_t* data, std::size_t size) {
  std::string script;
  for (std::size_t at = 0; at < size; ++at) {
    if (data[at] == kDirective && at + 1 < size && data[at + 1] != kDirective) {
      script += "{poll " + std::to_string(data[++at]) + "}";
    } else {
      if (data[at] == kDirective && at + 1 < size) ++at;
      script += "{code " + std::to_string(data[at]) + "}";
    }
  }
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxBytes) size = kMaxBytes;
  platform::reset_pc();
  if (!platform::headless_start(script_for(data, size))) std::abort();
  platform::attach_display(checked_display);
  state = calculo::ProgramState{};
  int status = fuzz::run_until_exit([] { calculo::run_program(state); });
  if (status == -1) status = 0;  // returned from the program: main's status
  if (status != 0 && status != 1 && status != 3) {
    std::fprintf(stderr, "the program ended with status %d\n", status);
    std::abort();
  }
  return 0;
}
