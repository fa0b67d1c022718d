#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/archive_clock.h"

namespace pelimo {
namespace {

// Time zones lie whole minutes away from UTC, so the second and the millisecond of the local
// clock are those of the system clock's UTC time.
int MillisecondOfMinute(std::chrono::system_clock::time_point t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  return static_cast<int>(ms % 60000);
}

int MillisecondOfMinute(const LocalDateTime& t) { return t.second * 1000 + t.millisecond; }

// Distance on the one-minute circle, so a read either side of a minute's turn still compares.
int Apart(int a, int b) {
  const int d = std::abs(a - b) % 60000;
  return std::min(d, 60000 - d);
}

// Spam copies are named to the millisecond: a clock that stops at the second gives two copies
// of one second the same name. Several reads a fraction of a second apart each agree with the
// system clock to within its tick (Windows advances the local time in ticks of about 16 ms).
TEST(LocalClock, ReadsTheSecondAndTheMillisecondOfTheSystemClock) {
  platform::SystemArchiveClock archive;
  for (int read = 0; read < 5; ++read) {
    const auto before = std::chrono::system_clock::now();
    const LocalDateTime local = platform::Now();
    const LocalDateTime named = archive.Now();
    const auto after = std::chrono::system_clock::now();
    ASSERT_GE(local.millisecond, 0);
    ASSERT_LE(local.millisecond, 999);
    const int expected = MillisecondOfMinute(before + (after - before) / 2);
    EXPECT_LE(Apart(MillisecondOfMinute(local), expected), 40) << "read " << read;
    EXPECT_LE(Apart(MillisecondOfMinute(named), expected), 40) << "read " << read;
    std::this_thread::sleep_for(std::chrono::milliseconds(137));
  }
}

}  // namespace
}  // namespace pelimo
