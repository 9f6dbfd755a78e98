#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

// A button that pops when the finger goes down on it: a quick swing of its scale, and the click
// sound on its first press. Switched off, it is back at its full size.
class Buttoninteractionscript : public eng::Component {
 public:
  bool isonce = false;
  float Scalevaluenew = 1;

  static constexpr float kPopSeconds = 0.1f;

  void PointerDown() override;

 protected:
  void Disabled() override;

 private:
  eng::TweenRef pop_;
  eng::Vec3 rest_{1, 1, 1};
};
