#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// Keeps a user-interface object as far from an edge of the screen as it is from that edge of the
// reference canvas, on a screen of another shape: with `anchor` (0, 1) a top bar stays at the
// top of a tall phone and with (0.5, 0) a button stays at the bottom, instead of both floating
// where a 9:16 canvas would end. 0.5 on an axis keeps the object where it is placed.
class ScreenAnchor : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};

  // Moves the object for the current screen; it happens every frame on its own.
  void Apply();

 protected:
  void Enabled() override { Apply(); }
  void AfterFrame() override { Apply(); }

 private:
  Vec2 applied_{0, 0};  // the shift the object has been given
};

}  // namespace eng
