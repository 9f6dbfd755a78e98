#pragma once

#include "engine/core/Math.h"

namespace eng {

// Something drawn over the scene (a user-interface control) that takes presses before the
// touch areas do. Register one with Input::AddClaimer; claimers are asked in decreasing
// priority (equal priorities: the earlier registered first), and the first that answers true
// owns that press: it hears of it held and released just as a touch area's object would, and
// no touch area sees any of it. A claimer removes itself (Input::RemoveClaimer) before it goes
// away.
class PointerClaimer {
 public:
  virtual ~PointerClaimer() = default;
  // Asked when the pointer goes down at `screen` (pixels, origin bottom left); true takes it.
  virtual bool ClaimsPointer(Vec2 screen) = 0;
  // Every frame after the press frame while the pointer stays down, at its current place.
  virtual void ClaimedPointerDrag(Vec2 /*screen*/) {}
  // In the frame of the release, wherever it happens.
  virtual void ClaimedPointerReleased(Vec2 /*screen*/) {}
};

}  // namespace eng
