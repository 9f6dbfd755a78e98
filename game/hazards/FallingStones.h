#pragma once

#include "game/hazards/Interactableobj.h"

// A heap of stones held in the air: each child is a stone whose body the scene holds still
// (kinematic). A pin lets them drop where they are; a trigger zone throws them to the right.
class FallingStones : public Interactableobj {
 public:
  // Lets every stone go with a push of one unit to the right, given where the heap stands.
  void FallStone();

 protected:
  void Frame() override;
};
