#pragma once

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Graphic.h"

namespace eng {

class World;

// One thing on a canvas, as the front end draws it and presses find it.
struct UiItem {
  Graphic* graphic = nullptr;  // null: the hit box of a control that has no graphic of its own
  Button* control = nullptr;   // the control on this object or the nearest one above it
  ScreenRect rect;             // canvas units, with the press look of the controls above it
  Color tint;                  // the graphic's colour times its control's tint
};

// Everything drawn on the world's canvases, back to front: canvases by sorting order, and
// within one canvas its active objects in tree order (an object before its children, earlier
// siblings first), each object's enabled graphics in component order.
std::vector<UiItem> UiDrawList(World& world);

// What a press at a screen point meets, from the top down: the first interactable control, or
// a raycast-target graphic outside any control, which stops it (a panel over a level keeps the
// press from the pieces behind it). Controls that are not interactable let it through.
struct UiHit {
  Button* control = nullptr;
  Graphic* graphic = nullptr;  // the graphic hit (null for a control's bare hit box)
  bool blocked = false;  // the user interface takes the press, with or without a control
};
UiHit UiRaycast(World& world, Vec2 screenPoint, Vec2 screenSize);

// The top-most interactable control under a screen point, or nullptr.
Button* UiPick(World& world, Vec2 screenPoint, Vec2 screenSize);
Button* UiPick(Vec2 screenPoint);  // the current world and screen

}  // namespace eng
