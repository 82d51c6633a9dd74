// The monotonic clock of the displays, in nanoseconds.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

namespace platform {

using Nanoseconds = std::int64_t;
inline constexpr Nanoseconds kMillisecond = 1000000;
inline constexpr Nanoseconds kSecond = 1000 * kMillisecond;

// The count starts at no fixed date, and setting the wall clock does not move it, so it suits
// measuring spans.
inline Nanoseconds monotonic_now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The sleep can run past span, depending on the scheduler.
inline void sleep_for(Nanoseconds span) { std::this_thread::sleep_for(std::chrono::nanoseconds(span)); }

}  // namespace platform
