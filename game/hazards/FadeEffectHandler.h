#pragma once

#include "engine/core/Component.h"

enum class eFADE_MODE { FadeIn = 0, fadeOut = 1 };

// Fades its image in or out each time it is switched on.
class FadeEffectHandler : public eng::Component {
 public:
  eFADE_MODE _fademode = eFADE_MODE::FadeIn;
  float fadeAmount = 0;
  float fadeTime = 0;
  float fadeDelay = 0;

  void SetToDefaultValue();
  void RequestToFadeFrom(float time, float delay, float targetAlpha);
  void OnUpdateProcess(float v);

 protected:
  void Enabled() override;

 private:
  float StartAlpha() const { return _fademode == eFADE_MODE::fadeOut ? 1.f : 0.f; }
};
