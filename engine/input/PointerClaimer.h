#pragma once

#include "engine/core/Math.h"

namespace eng {

// Something drawn over the scene (a user-interface control) that takes presses before the
// touch areas do. Register one with Input::AddClaimer; claimers are asked in decreasing
// priority (equal priorities: the earlier registered first), and the first that answers true
// owns that press: it is told of the press's moves and of its release, and no touch area sees
// any of it. A claimer removes itself (Input::RemoveClaimer) before it goes away.
class PointerClaimer {
 public:
  virtual ~PointerClaimer() = default;
  // Asked when the pointer goes down at `screen` (pixels, origin bottom left); true takes it.
  virtual bool ClaimsPointer(Vec2 screen) = 0;
  virtual void ClaimedPointerMoved(Vec2 /*screen*/) {}
  virtual void ClaimedPointerReleased(Vec2 /*screen*/) {}
};

}  // namespace eng
