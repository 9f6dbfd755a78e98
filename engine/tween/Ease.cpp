#include "engine/tween/Ease.h"

#include <cmath>

#include <tweeny/easing.h>

#include "engine/core/Math.h"

namespace eng {

namespace {

// Overshoots and settles: a cosine decaying fast enough to read as one spring bounce, exactly 1
// at the end (cos(4.5 pi) is 0).
float Spring(float t) { return 1.f - std::cos(t * kPi * 4.5f) * std::exp(-6.f * t); }

// A shake that starts and ends at rest: up to the full amount, then smaller swings.
float Punch(float t) {
  if (t <= 0.f || t >= 1.f) return 0.f;
  return std::sin(t * kPi * 5.f) * (1.f - t) * (1.f - t) * 1.6f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = Clamp01(t);
  using tweeny::easing;
  switch (ease) {
    case Ease::linear: return t;
    case Ease::spring: return Spring(t);
    case Ease::easeInSine: return easing::sinusoidalIn.run(t, 0.f, 1.f);
    case Ease::easeOutBack: return easing::backOut.run(t, 0.f, 1.f);
    case Ease::easeInOutBack: return easing::backInOut.run(t, 0.f, 1.f);
    case Ease::easeOutExpo: return t >= 1.f ? 1.f : easing::exponentialOut.run(t, 0.f, 1.f);
    case Ease::easeInBack: return easing::backIn.run(t, 0.f, 1.f);
    case Ease::punch: return Punch(t);
  }
  return t;
}

}  // namespace eng
