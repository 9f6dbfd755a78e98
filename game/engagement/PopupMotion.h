#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

// How the session popups move: the panel drops in from 1000 above its place, buttons grow in.
namespace popup {

inline constexpr float kSlideFrom = 1000;
inline constexpr float kSlideSeconds = 0.4f;

inline void SlideIn(eng::Object* panel, bool unscaled = false) {
  if (!panel) return;
  eng::Tween::Cancel(*panel);
  panel->SetLocalPosition({0, kSlideFrom, 0});
  eng::Tween::MoveLocalY(*panel, 0, kSlideSeconds).SetEase(eng::Ease::spring).SetIgnoreTimeScale(unscaled);
}

// From scale 0 to 1 after `delay`.
inline void GrowIn(eng::Object* button, float seconds, float delay, bool unscaled = false) {
  if (!button) return;
  eng::Tween::Cancel(*button);
  button->SetLocalScale({0, 0, 1});
  eng::Tween::Scale(*button, {1, 1, 1}, seconds)
      .SetDelay(delay)
      .SetEase(eng::Ease::spring)
      .SetIgnoreTimeScale(unscaled);
}

}  // namespace popup
