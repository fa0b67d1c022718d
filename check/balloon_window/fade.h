// The balloon's fades. A fade takes about half a second whatever the timer resolution: the
// step is chosen from how long a 1 ms sleep really takes on this machine. The character
// fades along only for the part of the way that lies beyond its own usual opacity.
#pragma once

namespace pelimo {

// The screen side of a fade.
class FadeTarget {
 public:
  virtual ~FadeTarget() = default;
  // Off: the balloon is fully opaque whatever its opacity value says.
  virtual void SetAlphaBlending(bool on) = 0;
  virtual void SetBalloonOpacity(int value) = 0;
  virtual void SetCharacterOpacity(int value) = 0;
  // Waits (dispatching window messages meanwhile).
  virtual void Wait(int ms) = 0;
  // How long a 1 ms sleep (with message dispatching) really took, in whole milliseconds.
  virtual int MeasureOneMsSleep() = 0;
};

// ceil(255 * sleep / 500), a sleep of 0 ms counting as 1.
int FadeStep(int measuredSleepMs);

// Fade in from 0 to 255; the character joins once the value reaches 255 - alphaLevel.
void FadeIn(FadeTarget& target, int alphaLevel);

// Fade out at twice the speed; the character fades along while alphaLevel >= the amount
// taken away. The character's opacity is not restored here.
void FadeOut(FadeTarget& target, int alphaLevel);

}  // namespace pelimo
