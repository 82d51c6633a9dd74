// A display for the sweep tests that sees every key test, counts them, and
// types a key at the chosen one.
#pragma once

#include "platform/pc/attach.h"
#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/reset.h"

namespace counting {

inline long polls_made = 0;
inline long key_at_poll = 0;  // 0: never

inline void poll() {
  if (++polls_made == key_at_poll) platform::push_key('k');
}
inline bool opened() { return true; }
inline void nothing() {}
inline const platform::Display display = {"counting", opened, poll, nullptr, nothing, nothing, nothing, true};

// A fresh console with this display attached, its count at 0, the key at
// test key (0: never).
inline void attach(long key) {
  platform::reset_pc();
  platform::attach_display(display);
  polls_made = 0;
  key_at_poll = key;
}

}  // namespace counting
