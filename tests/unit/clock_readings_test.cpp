// The displays' clock readings at their kbhit calls: a sweep that takes the
// quiet calls at once reads the clock at the very calls that a loop of
// single calls does, at whatever pace the calls come.
#include <gtest/gtest.h>

#include <vector>

#include "platform/shared/pace.h"

namespace {

using platform::ClockReadings;
using platform::Nanoseconds;

// The calls (numbered from 1) at which the clock is read, for calls that
// come every spacing(call) nanoseconds, made one at a time or, where
// batch > 1, taken up to batch at once before each single call.
std::vector<long> reading_calls(long calls, long batch, Nanoseconds (*spacing)(long)) {
  ClockReadings readings;
  std::vector<long> read;
  Nanoseconds time = 0;
  long call = 0;
  while (call < calls) {
    if (batch > 1) {
      const long quiet = readings.take_quiet(std::min(batch, calls - call));
      for (long taken = 0; taken < quiet; ++taken) time += spacing(++call);
      if (call == calls) break;
    }
    time += spacing(++call);
    if (readings.due()) {
      read.push_back(call);
      readings.read_at(time);
    }
  }
  return read;
}

Nanoseconds steady(long) { return 20; }
Nanoseconds slow(long) { return 50'000; }
Nanoseconds bursts(long call) { return call % 641 == 0 ? 3'000'000 : 5; }  // a sleep after each sweep step

TEST(ClockReadings, QuietCallsTakenAtOnceMoveNoReading) {
  for (Nanoseconds (*spacing)(long) : {steady, slow, bursts}) {
    const std::vector<long> one_by_one = reading_calls(200'000, 1, spacing);
    ASSERT_FALSE(one_by_one.empty());
    for (long batch : {2L, 7L, 640L, 100'000L}) {
      EXPECT_EQ(reading_calls(200'000, batch, spacing), one_by_one) << "batches of " << batch;
    }
  }
}

TEST(ClockReadings, ReadsAboutEveryMillisecondWithinItsBounds) {
  // Calls 20 ns apart: readings settle at the most calls a reading allows,
  // 1024 (20 us), the nearest to a millisecond it gets.
  const std::vector<long> fast = reading_calls(100'000, 1, steady);
  EXPECT_EQ(fast[fast.size() - 1] - fast[fast.size() - 2], 1024);
  // Calls 50 us apart: a reading every call or two, never fewer.
  const std::vector<long> calls_slow = reading_calls(1'000, 1, slow);
  EXPECT_LE(calls_slow[calls_slow.size() - 1] - calls_slow[calls_slow.size() - 2], 32);
}

}  // namespace
