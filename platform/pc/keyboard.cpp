#include "platform/pc/keyboard.h"

namespace platform {

namespace {
constexpr int kCapacity = 256;
int codes[kCapacity];
int head = 0;   // next to take
int count = 0;  // waiting
}  // namespace

bool push_key(int code) {
  if (count == kCapacity) return false;
  codes[(head + count) % kCapacity] = code & 0xFF;
  ++count;
  return true;
}

void push_extended_key(int scan_code) {
  if (count > kCapacity - 2) return;
  push_key(0);
  push_key(scan_code);
}

bool key_waiting() { return count > 0; }

std::optional<int> take_key() {
  if (count == 0) return std::nullopt;
  const int code = codes[head];
  head = (head + 1) % kCapacity;
  --count;
  return code;
}

void clear_keys() {
  head = 0;
  count = 0;
}

}  // namespace platform
