// kbhit for a sweep that makes many key tests in a row: the display's poll
// looked up once, each test then the same call of it that kbhit makes.
#pragma once

#include "platform/pc/attach.h"
#include "platform/pc/keyboard.h"

namespace pc {

class KeyTests {
 public:
  KeyTests() : poll_keys_(platform::attached_display().poll_keys) {}
  // As pc::kbhit() != 0.
  bool key_hit() const {
    poll_keys_();
    return platform::key_waiting();
  }

 private:
  void (*poll_keys_)();
};

// A display that takes no quiet runs of key tests sees every one of them
// as a call of its poll: a sweep then makes them one by one.
inline bool display_sees_every_key_test() { return platform::attached_display().take_quiet_polls == nullptr; }

}  // namespace pc
