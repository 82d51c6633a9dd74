#include "platform/pc/attach.h"

#include "platform/pc/exit_status.h"
#include "platform/pc/text_over_graphics.h"

namespace platform {

namespace {

bool no_open() { return false; }
void nothing() {}
[[noreturn]] void no_key_ever() { die(kExitBadInput, "no display is attached to deliver keys"); }

constexpr Display kNoDisplay = {"none", no_open, nothing, nullptr, no_key_ever, nothing, nothing, true};
const Display* attached = &kNoDisplay;

}  // namespace

// A readout waits only for a display that does not read the graphics
// texts: the next one may, so it is put in place first.
void attach_display(const Display& display) {
  settle_waiting_text();
  attached = &display;
}

void detach_display() {
  settle_waiting_text();
  attached = &kNoDisplay;
}

const Display& attached_display() { return *attached; }

}  // namespace platform
