#pragma once

#include "engine/core/Component.h"

// Turns its object steadily about one of its own axes.
class Rotateitem : public eng::Component {
 public:
  enum class Direction { Xdir = 0, Ydir = 1, Zdir = 2 };

  Direction Currentdirection = Direction::Zdir;
  float Speed = 1;  // degrees per second

 protected:
  void AfterFrame() override;
};
