/*
 * Each fade turns alpha blending on, waits 200 ms, picks its step from a measured 1 ms sleep, then
 * changes the opacity step by step with a 1 ms wait each and ends on a fixed value.
 */
#include "check/balloon_window/fade.h"

namespace pelimo {

namespace {

constexpr int kSettleMs = 200;
constexpr int kFadeMs = 500;
constexpr int kOpaque = 255;

int MeasuredStep(FadeTarget& target) { return FadeStep(target.MeasureOneMsSleep()); }

}  // namespace

int FadeStep(int measuredSleepMs) {
  const int sleep = measuredSleepMs < 1 ? 1 : measuredSleepMs;
  // Rounds up, so the step is at least 1; a measured sleep of 3 ms gives (765 + 499) / 500 = 2.
  return (kOpaque * sleep + kFadeMs - 1) / kFadeMs;
}

void FadeIn(FadeTarget& target, int alphaLevel) {
  target.SetAlphaBlending(true);
  target.Wait(kSettleMs);
  const int step = MeasuredStep(target);
  target.SetBalloonOpacity(0);
  for (int value = 0; value < 256; value += step) {
    target.SetBalloonOpacity(value);
    // With alphaLevel 55 the character joins once value reaches 200.
    if (value >= kOpaque - alphaLevel) target.SetCharacterOpacity(value);
    target.Wait(1);
  }
  target.SetBalloonOpacity(kOpaque);
  target.SetCharacterOpacity(kOpaque);
}

void FadeOut(FadeTarget& target, int alphaLevel) {
  target.SetAlphaBlending(true);
  target.Wait(kSettleMs);
  const int step = MeasuredStep(target);
  target.SetBalloonOpacity(kOpaque);
  target.SetCharacterOpacity(kOpaque);
  for (int taken = 0; taken < 256; taken += 2 * step) {
    target.SetBalloonOpacity(kOpaque - taken);
    if (alphaLevel >= taken) target.SetCharacterOpacity(kOpaque - taken);
    target.Wait(1);
  }
  target.SetBalloonOpacity(0);
}

}  // namespace pelimo
