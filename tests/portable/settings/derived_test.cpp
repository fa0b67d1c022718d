// The values that follow from the settings, at the edges a settings file can hold.
#include "core/settings/derived.h"

#include <gtest/gtest.h>

namespace pelimo {
namespace {

TEST(DerivedValues, MailIntervalAndCharacterOpacity) {
  const struct {
    int kankaku;
    std::int64_t intervalMs;  // 0: a timer that never fires
  } intervals[] = {{5, 300000}, {1, 60000}, {99, 5940000}, {0, 0}, {-3, 0}, {2147483647, 2147483647LL * 60000}};
  for (const auto& c : intervals) {
    AppSettings app;
    app.Kankaku = c.kankaku;
    EXPECT_EQ(MailIntervalMs(app), c.intervalMs) << c.kankaku;
  }
  const struct {
    int alphaLevel;
    int opacity;
  } opacities[] = {{0, 255}, {55, 200}, {255, 0}, {300, 0}, {-5, 255}};
  for (const auto& c : opacities) {
    AppSettings app;
    app.AlphaLevel = c.alphaLevel;
    EXPECT_EQ(CharacterOpacity(app), c.opacity) << c.alphaLevel;
  }
}

}  // namespace
}  // namespace pelimo
