// The headless display: plays a key script from standard input, shows
// nothing, and writes snapshots of the screen where the script asks.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/pc/display.h"

namespace platform {

extern const Display headless_display;

// The longest key script standard input may hold: far more than any script
// needs, and a bound on the memory and time a wrong input (a device that
// never ends) can take.
inline constexpr std::size_t kMostScriptBytes = std::size_t{64} << 20;

// Attaches the headless display and starts playing a script given as text
// (opening the display reads it from standard input); false, after a
// message, for a bad script or snapshot folder. Tests call it directly.
bool headless_start(std::string_view script_text);

// Console outputs drawn in graphics mode so far (one per readout); lets
// tests bound the work of a view.
long headless_graphics_text_count();

}  // namespace platform
