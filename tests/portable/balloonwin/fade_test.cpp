#include <gtest/gtest.h>

#include "check/balloon_window/fade.h"
#include "fakes.h"

namespace pelimo {
namespace {

TEST(BalloonFade, StepKeepsTheFadeNearHalfASecond) {
  const struct {
    int sleepMs;
    int step;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {10, 6}, {15, 8}, {16, 9}, {500, 255}};
  for (const auto& c : cases) EXPECT_EQ(FadeStep(c.sleepMs), c.step) << c.sleepMs;
}

TEST(BalloonFade, InRisesInStepsAndTheCharacterJoinsNearItsOwnOpacity) {
  test::FakeSurface s;
  s.alphaBlending = false;
  s.measuredSleep = 100;  // step 51
  FadeIn(s, 60);
  EXPECT_TRUE(s.alphaBlending);
  EXPECT_EQ(s.balloonOpacity, (std::vector<int>{0, 0, 51, 102, 153, 204, 255, 255}));
  // 255 - 60 = 195: from 204 on.
  EXPECT_EQ(s.characterOpacity, (std::vector<int>{204, 255, 255}));
  EXPECT_EQ(s.waited, 200 + 6);
}

TEST(BalloonFade, OutFallsTwiceAsFastWithTheCharacterWhileWithinItsLevel) {
  test::FakeSurface s;
  s.measuredSleep = 100;  // step 51, taken in 102s
  FadeOut(s, 110);
  EXPECT_EQ(s.balloonOpacity, (std::vector<int>{255, 255, 153, 51, 0}));
  // 110 >= 0 and >= 102, not >= 204.
  EXPECT_EQ(s.characterOpacity, (std::vector<int>{255, 255, 153}));
  EXPECT_EQ(s.waited, 200 + 3);
}

TEST(BalloonFade, FineTimerGivesTheFullRamp) {
  test::FakeSurface s;
  s.measuredSleep = 0;  // counts as 1 ms: step 1
  FadeIn(s, 0);
  ASSERT_EQ(s.balloonOpacity.size(), 1u + 256u + 1u);
  EXPECT_EQ(s.balloonOpacity[1], 0);
  EXPECT_EQ(s.balloonOpacity[256], 255);
  // Alpha level 0: the character is opaque all along and only the last value reaches it.
  EXPECT_EQ(s.characterOpacity, (std::vector<int>{255, 255}));
}

}  // namespace
}  // namespace pelimo
