#pragma once

#include "engine/core/Component.h"

// The base of the hazards that pins, spring-back pins and trigger zones start: creatures on
// waypoint paths, falling stones, blades, plants. It only carries the flags they share.
class Interactableobj : public eng::Component {
 public:
  bool Moveposition = false;    // move towards the target position (blades)
  bool Startactionnow = false;  // started by a piece, a zone or the creature's own path
  bool CheckTrigger = false;    // react to contacts only while set (blades)
  bool Isdead = false;          // destroyed; stop acting
};
