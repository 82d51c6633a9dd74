// Displays for the sweep tests that see every key test, count them, and
// type a key at the chosen one: one that is called at every test, and one
// that sees them as the window does, reading its clock only at every so
// many and taking the tests between as quiet runs. Both keep what the
// screen showed at the test that typed the key.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/pc/attach.h"
#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"
#include "platform/pc/text_over_graphics.h"
#include "platform/shared/pace.h"

namespace counting {

inline long polls_made = 0;
inline long key_at_poll = 0;  // 0: never
// The pixels on the screen when the key was typed; empty before.
inline std::vector<std::uint8_t> pixels_at_key;
// At each call of the display, the model's generation and the one at which
// the console's characters were last known intact, both counted from the
// attach: at which tests the display was shown a change, and of what.
inline std::vector<std::uint64_t> generations_seen;
inline std::uint64_t generation_at_attach = 0;

inline void type_key_if_due() {
  if (++polls_made != key_at_poll) return;
  platform::push_key('k');
  const platform::DisplayModel& model = platform::model();
  pixels_at_key.assign(&model.pixels[0][0], &model.pixels[0][0] + sizeof model.pixels);
}

// At every so many tests (0: never) the display reads the screen, as one
// that presents there does: the waiting characters are put in place.
inline long look_every = 0;

inline void poll() {
  type_key_if_due();
  if (look_every != 0 && polls_made % look_every == 0) static_cast<void>(platform::model());
  const platform::DisplayModel& model = platform::model_as_it_stands();
  generations_seen.push_back(model.generation - generation_at_attach);
  generations_seen.push_back(platform::text_known_generation() - generation_at_attach);
}
inline bool opened() { return true; }
inline void nothing() {}
// Neither reads the graphics texts, so that a readout waits to be put in
// place until the model is next used.
inline const platform::Display display = {"counting", opened, poll, nullptr, nothing, nothing, nothing, false};

// The window's way, on a clock that moves on by a pattern of steps at each
// reading, so that the runs between readings grow and shrink.
inline platform::ClockReadings clock_readings;
inline platform::Nanoseconds clock_time = 0;
inline long clock_reads = 0;
inline void clocked_poll() {
  type_key_if_due();
  if (!clock_readings.due()) return;
  clock_time += ++clock_reads % 7 == 0 ? 3 * platform::kMillisecond : platform::kMillisecond / 10;
  clock_readings.read_at(clock_time);
}
inline long clocked_take_quiet(long most) {
  // Never past the test that types the key.
  if (key_at_poll > polls_made) most = std::min(most, key_at_poll - polls_made - 1);
  const long quiet = clock_readings.take_quiet(most);
  polls_made += quiet;
  return quiet;
}
inline const platform::Display clocked_display = {"clocked", opened,  clocked_poll, clocked_take_quiet,
                                                  nothing,   nothing, nothing,      false};

inline void attach_display(const platform::Display& chosen, long key) {
  platform::reset_pc();
  platform::attach_display(chosen);
  polls_made = 0;
  look_every = 0;
  key_at_poll = key;
  pixels_at_key.clear();
  generations_seen.clear();
  generation_at_attach = platform::model_as_it_stands().generation;
  clock_readings = platform::ClockReadings{};
  clock_time = 0;
  clock_reads = 0;
}

// A fresh console with the display called at every test attached, its
// count at 0, the key at test key (0: never).
inline void attach(long key) { attach_display(display, key); }
// The same, reading the screen at every so many tests.
inline void attach_looking(long key, long every) {
  attach(key);
  look_every = every;
}
// The same with the window's way of seeing them.
inline void attach_clocked(long key) { attach_display(clocked_display, key); }

}  // namespace counting
