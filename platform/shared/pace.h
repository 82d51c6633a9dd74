// The pace of the displays a person watches (the window, the terminal, the
// browser): how fast the abscissa readouts of a sweep follow each other, how
// often the picture is presented, and the cursor's blink. A new display
// gets its pacing by calling these.
#pragma once

#include "platform/shared/clock.h"

namespace platform {

// Readouts a second allowed in graphics mode, from CALCULO_SPEED (default
// 4000; 0 means unpaced). A bad value is a message and exit status 2.
long readout_pace_per_second();

// At most about 60 presents a second.
inline constexpr Nanoseconds kFrameInterval = kSecond / 60;
// The cursor shows for half of each blink, two blinks a second.
inline constexpr Nanoseconds kBlinkHalf = 250 * kMillisecond;
// A paced sweep sleeps only once it is this far ahead of its pace.
inline constexpr Nanoseconds kSmallestSleep = 1 * kMillisecond;
// A pace that fell this far behind (the program waited, or drew a curve)
// starts again from now instead of catching up at full speed.
inline constexpr Nanoseconds kPaceCatchUp = 50 * kMillisecond;

inline bool cursor_blink_on(Nanoseconds time) { return (time / kBlinkHalf) % 2 == 0; }

// The readouts of a sweep, one every 1/CALCULO_SPEED seconds.
class ReadoutPace {
 public:
  // Reads CALCULO_SPEED.
  void start() {
    const long per_second = readout_pace_per_second();
    interval_ = per_second > 0 ? kSecond / per_second : 0;
    next_ = 0;
  }
  bool paced() const { return interval_ != 0; }
  // A readout was written at time: when the sweep may go on. Until then
  // the display sleeps (while no key waits, and in pieces of at least
  // kSmallestSleep).
  Nanoseconds next_due(Nanoseconds time) {
    if (next_ < time - kPaceCatchUp) next_ = time;
    next_ += interval_;
    return next_;
  }
  // After a wait for a key the next readout starts the pace afresh.
  void restart() { next_ = 0; }

 private:
  Nanoseconds interval_ = 0;
  Nanoseconds next_ = 0;
};

// Presents at most every kFrameInterval, for a display that blinks the
// cursor in text mode.
class PresentPace {
 public:
  bool due(Nanoseconds time) const { return time - last_present_ >= kFrameInterval; }
  void presented(Nanoseconds time) { last_present_ = time; }
  // How long a wait for a key may sleep before the picture needs
  // presenting: until the next frame when it is stale, until the cursor's
  // next blink when it blinks, else a second.
  Nanoseconds until_needed(Nanoseconds time, bool stale, bool blinking) const {
    if (stale) return last_present_ + kFrameInterval - time;
    if (blinking) return kBlinkHalf - time % kBlinkHalf;
    return kSecond;
  }

 private:
  Nanoseconds last_present_ = 0;
};

// The views call kbhit at every step of a sweep, millions of times for some
// inputs, and reading the clock costs more than the rest of a call: a
// display reads it at every so many calls, as many as come in about a
// millisecond however long a step takes (1 to 1024, doubled or halved as
// the calls come). The calls between two readings only count down, so a
// sweep may take them at once (take_quiet_polls).
class ClockReadings {
 public:
  // At a kbhit call: whether the clock is to be read at this one.
  bool due() { return --polls_until_ <= 0; }
  // The clock, read at a due call, said time.
  void read_at(Nanoseconds time) {
    const Nanoseconds since = time - last_;
    if (since < kInterval / 2 && polls_per_reading_ < kMostPolls) {
      polls_per_reading_ *= 2;
    } else if (since > 2 * kInterval && polls_per_reading_ > 1) {
      polls_per_reading_ /= 2;
    }
    polls_until_ = polls_per_reading_;
    last_ = time;
  }
  // The time between readings from here on is the program's again (after
  // time given to others).
  void restart_from(Nanoseconds time) { last_ = time; }
  // Up to most of the calls before the next reading, counted as made.
  long take_quiet(long most) {
    const long quiet = most < polls_until_ - 1 ? most : polls_until_ - 1;
    if (quiet <= 0) return 0;
    polls_until_ -= static_cast<int>(quiet);
    return quiet;
  }

 private:
  static constexpr Nanoseconds kInterval = kMillisecond;
  static constexpr int kMostPolls = 1024;
  int polls_per_reading_ = 1;
  int polls_until_ = 1;
  Nanoseconds last_ = 0;
};

// A sleep of span as whole milliseconds, rounded up, at least 1.
inline int sleep_milliseconds(Nanoseconds span) {
  if (span < kMillisecond) return 1;
  return static_cast<int>((span + kMillisecond - 1) / kMillisecond);
}

}  // namespace platform
