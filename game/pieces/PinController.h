#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/pieces/MoveThePin.h"

// A zone on the hero's way that sends the hero on to another checkpoint when it walks in.
class PinController : public eng::Component {
 public:
  eng::Handle<MoveThePin> PinReff;  // kept for the level's author; nothing reads it
  int ChangeMovePath = 0;

  void TriggerEnter3D(eng::Collider3D& other) override;
};
