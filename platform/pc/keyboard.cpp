/*
 * Keeps waiting key codes in one fixed ring, written behind the newest and taken from the head, so
 * they leave in arrival order.
 */
#include "platform/pc/keyboard.h"

namespace platform {

namespace {

// The whole keyboard: a ring of the codes waiting.
struct KeyboardState {
  static constexpr int kCapacity = 256;
  int codes[kCapacity] = {};
  int head = 0;   // next to take
  int count = 0;  // waiting
};
KeyboardState keyboard;

}  // namespace

bool push_key(int code) {
  if (keyboard.count == KeyboardState::kCapacity) return false;
  // With head 250 and 10 waiting, the code lands in slot 260 % 256 = 4.
  keyboard.codes[(keyboard.head + keyboard.count) % KeyboardState::kCapacity] = code & 0xFF;
  ++keyboard.count;
  return true;
}

void push_extended_key(int scan_code) {
  // With 255 waiting only the 0 would fit, leaving it without its scan code.
  if (keyboard.count > KeyboardState::kCapacity - 2) return;
  push_key(0);
  push_key(scan_code);
}

bool key_waiting() { return keyboard.count > 0; }

std::optional<int> take_key() {
  if (keyboard.count == 0) return std::nullopt;
  const int code = keyboard.codes[keyboard.head];
  keyboard.head = (keyboard.head + 1) % KeyboardState::kCapacity;
  --keyboard.count;
  return code;
}

void clear_keys() {
  keyboard.head = 0;
  keyboard.count = 0;
}

}  // namespace platform
