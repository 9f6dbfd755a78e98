#pragma once

#include "engine/core/Component.h"

namespace eng {
class Collider2D;
}

// A zone that retunes the camera (and optionally the hero's speed) the first time the hero
// walks into it.
class CamTrigger : public eng::Component {
 public:
  bool AssingPlayerSpeed = false;
  float PlayerSpeed = 0;
  float Cameraorthographicvalue = 10;
  float Cameraoffsetvalue = 0;
  float Yvalue = 0;

  void TriggerEnter(eng::Collider2D& other) override;
};
