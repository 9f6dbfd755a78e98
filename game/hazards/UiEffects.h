#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

enum class eMOVE_MODE { Up = 0, Down = 1, Left = 2, Right = 3 };
enum class eFADE_MODE { FadeIn = 0, fadeOut = 1 };

// Slides its object in from `defaultValue` away on one side each time it is switched on; it
// first goes back to where it was placed, so every slide starts from the same offset.
class MoveEffectHandler : public eng::Component {
 public:
  eMOVE_MODE _moveMode = eMOVE_MODE::Up;
  float moveTime = 0;
  float moveDelay = 0;
  float defaultValue = 1500;
  eng::Vec3 _InitialPosition{0, 0, 0};

 protected:
  void Enabled() override;
  // The slide: `ui` measures the slide on the object's own (canvas) axis, otherwise in the world.
  void Slide(bool ui);
};

// The same slide for the gun's parts, in the world, when `ShowGunAssembleAnim` is called.
class MoveEffectHandlerGun : public MoveEffectHandler {
 public:
  void ShowGunAssembleAnim();

 protected:
  void Enabled() override {}
};

// The entrance of a user-interface item 0.1 s after it is switched on: it grows from nothing,
// flies in from off the page, or fades in from clear.
class UIitemanimation : public eng::Component {
 public:
  enum class Animationtype { scale = 0, Move = 1, Alpha = 2 };
  enum class Moveanimationdirection { Left = 0, Right = 1, Up = 2, Down = 3 };

  float Delayvalue = 0.5f;
  Animationtype Currentanimationtype = Animationtype::scale;
  Moveanimationdirection Currentanimationmovedirection = Moveanimationdirection::Left;
  eng::Vec3 intitalpos{0, 0, 0};

  void Animnow();
  void updateColor(float v);

  static constexpr float kWait = 0.1f;
  static constexpr float kTime = 0.5f;
  static constexpr float kAway = 1500;

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;
};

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
