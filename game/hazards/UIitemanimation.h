#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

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
