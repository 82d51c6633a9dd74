#include "platform/pc/attach.h"

#include "platform/pc/exit_status.h"

namespace platform {

namespace {

bool no_open() { return false; }
void nothing() {}
[[noreturn]] void no_key_ever() { die(kExitBadInput, "no display is attached to deliver keys"); }

constexpr Display kNoDisplay = {"none", no_open, nothing, nullptr, no_key_ever, nothing, nothing, true};
const Display* attached = &kNoDisplay;

}  // namespace

void attach_display(const Display& display) { attached = &display; }

void detach_display() { attached = &kNoDisplay; }

const Display& attached_display() { return *attached; }

}  // namespace platform
