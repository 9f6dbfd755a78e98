#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

enum class eMOVE_MODE { Up = 0, Down = 1, Left = 2, Right = 3 };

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
