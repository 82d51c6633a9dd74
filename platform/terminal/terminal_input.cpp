/*
 * Reads raw bytes from the terminal, decodes them one at a time and shares out the results:
 * answers to TerminalAnswers, control keys to the signal code, the rest to the keyboard. The wait,
 * the read and the pending-key time work as a loop: a wait no longer than time_to_pending_keys
 * lets the next read settle a lone Esc. The reads rely on raw mode, where they return at once when
 * nothing is there.
 */
#include "platform/terminal/terminal_input.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/pc/exit_status.h"
#include "platform/pc/keyboard.h"
#include "platform/terminal/terminal_modes.h"

namespace platform {

namespace {

constexpr int kInput = STDIN_FILENO;
constexpr Nanoseconds kAnswerWait = 100 * kMillisecond;  // at the end, for answers still on their way
constexpr Nanoseconds kLoneEscape = kLoneEscapeMilliseconds * kMillisecond;

// The inputs decoded; true if a cell size answer was among them.
bool deliver(const TerminalInput* inputs, int count, TerminalAnswers& answers, bool typing_shown) {
  bool cell_size = false;
  for (int index = 0; index < count; ++index) {
    const TerminalInput& input = inputs[index];
    if (answers.take(input)) {
      cell_size = cell_size || std::holds_alternative<CellSize>(input);
      continue;
    }
    // Interrupt, suspend and quit are handled before typing_shown is looked at, so they work on a
    // hidden screen too. A suspend stops the program inside signal_character, which returns once
    // it is continued.
    if (std::holds_alternative<Interrupt>(input)) interrupt();
    const auto* character = std::get_if<TypedCharacter>(&input);
    if (character && signal_character(character->code)) continue;
    if (!typing_shown) continue;
    if (const auto* key = std::get_if<ExtendedKey>(&input)) {
      push_extended_key(key->scan_code);
    } else if (character) {
      push_key(character->code);
    }
  }
  return cell_size;
}

}  // namespace

bool read_terminal_input(TerminalInputState& input, TerminalAnswers& answers, bool typing_shown) {
  std::uint8_t bytes[256];
  TerminalInput inputs[kKeysPerByte];
  bool cell_size = false;
  for (;;) {
    const ssize_t count = read(kInput, bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    input.last_input = monotonic_now();
    for (ssize_t index = 0; index < count; ++index) {
      const int decoded = decode_key_byte(input.decoder, bytes[index], inputs);
      // deliver stands first: the other way round, a cell size already seen would skip the call
      // and lose the keys.
      cell_size = deliver(inputs, decoded, answers, typing_shown) || cell_size;
    }
    // A read that did not fill the buffer took all there was.
    if (count < static_cast<ssize_t>(sizeof bytes)) break;
  }
  // An Esc may be a key or the start of a sequence; once this long has passed with no more bytes
  // it is taken as typed. The limit is the one time_to_pending_keys counts down to.
  if (key_decoder_waiting(input.decoder) && monotonic_now() - input.last_input >= kLoneEscape) {
    cell_size = deliver(inputs, flush_key_decoder(input.decoder, inputs), answers, typing_shown) || cell_size;
  }
  return cell_size;
}

Nanoseconds time_to_pending_keys(const TerminalInputState& input) {
  // Negative is also what wait_for_terminal_input takes as no limit.
  if (!key_decoder_waiting(input.decoder)) return -1;
  const Nanoseconds left = input.last_input + kLoneEscape - monotonic_now();
  return left < 0 ? 0 : left;
}

void wait_for_terminal_input(Nanoseconds timeout) {
  // The stop descriptor only ends the sleep and is not read here, so the stop stays pending for
  // the caller to take. ppoll passes over a descriptor of -1.
  struct pollfd watched[3] = {{kInput, POLLIN, 0}, {wake_descriptor(), POLLIN, 0}, {stop_descriptor(), POLLIN, 0}};
  struct timespec limit;
  if (timeout >= 0) {
    limit.tv_sec = static_cast<time_t>(timeout / kSecond);
    limit.tv_nsec = static_cast<long>(timeout % kSecond);
  }
  const int ready = ppoll(watched, 3, timeout >= 0 ? &limit : nullptr, nullptr);
  // Time is up, or a signal cut the wait short: the caller looks at its flags again either way.
  if (ready <= 0) return;
  // Left in the pipe, the bytes would end every later wait at once.
  if (watched[1].revents & POLLIN) drain_wakes();
  if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    // _Exit runs no exit handlers, so the terminal is given back by hand first.
    restore_terminal();
    complain("se cerró la terminal");
    std::_Exit(kExitDisplayLost);
  }
}

// Uses the same decoder as the normal reads, so an answer whose first bytes came earlier is
// completed here.
void await_answers(TerminalInputState& input, TerminalAnswers& answers) {
  const Nanoseconds until = monotonic_now() + kAnswerWait;
  TerminalInput inputs[kKeysPerByte];
  for (Nanoseconds left = kAnswerWait; answers.awaiting() && left > 0; left = until - monotonic_now()) {
    // A terminal gone by now ends nothing more: the program is ending anyway.
    struct pollfd ready = {kInput, POLLIN, 0};
    // The division rounds down, so one is added: with less than a millisecond left, poll would
    // otherwise get 0 and not wait.
    if (poll(&ready, 1, static_cast<int>(left / kMillisecond) + 1) <= 0 || !(ready.revents & POLLIN)) break;
    std::uint8_t bytes[256];
    ssize_t count;
    while ((count = read(kInput, bytes, sizeof bytes)) > 0) {
      for (ssize_t index = 0; index < count; ++index) {
        const int decoded = decode_key_byte(input.decoder, bytes[index], inputs);
        for (int at = 0; at < decoded; ++at) answers.take(inputs[at]);
      }
    }
  }
}

}  // namespace platform
