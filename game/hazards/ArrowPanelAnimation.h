#pragma once

#include "engine/core/Component.h"

// The running arrows of a panel: one material of its renderer scrolls with the clock, up or
// down when `front`, left or right otherwise, keeping the other axis of the first material.
class ArrowPanelAnimation : public eng::Component {
 public:
  float AnimationSpeed = 1;
  bool ToLeft = false;
  bool backward = false;
  bool front = false;
  float offset = 0;
  int indexValue = 0;

 protected:
  void PhysicsStep() override;

 private:
  bool warned_ = false;
};
