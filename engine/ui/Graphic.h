#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace eng {

// Something drawn on a canvas in the box of its object's UIRect. A graphic that is a raycast
// target takes the presses over it, so controls and touch areas below it do not get them.
class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  // The box of the object's UIRect; an empty box at the object's place without one.
  ScreenRect CanvasRect() const;
};

}  // namespace eng
