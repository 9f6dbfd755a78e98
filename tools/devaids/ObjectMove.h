#pragma once

#include "engine/core/Component.h"

// A development aid: moves and turns its object from the keyboard.
class ObjectMove : public eng::Component {
 public:
  float movementSpeed = 5;
  float clockwise = 1000;
  float counterClockwise = -5;

 protected:
  void Frame() override;
};
