#pragma once

#include "engine/core/Component.h"
#include "engine/ui/CanvasSpace.h"

namespace eng {

// The root of a user-interface tree. Everything below it is placed in canvas units relative to
// this object (which normally sits at the origin with scale 1, so world and canvas coordinates
// agree), and is drawn over the cameras' pictures. Canvases draw in increasing `sortingOrder`;
// within one canvas, later objects in the tree draw over earlier ones.
class Canvas : public Component {
 public:
  int sortingOrder = 0;

  Vec2 ToCanvas(Vec3 world) const;
  Vec3 FromCanvas(Vec2 canvas) const;

 protected:
  void Enabled() override;
  void Disabled() override;
};

// A box on the canvas: `size` in canvas units before scale, around the object's position at
// `pivot` (0,0 bottom left .. 1,1 top right). The anchored position is the object's local
// position; there is no stretching to the parent, with one exception: a box exactly the size of
// the reference canvas is a page's backdrop, and covers the whole screen whatever its shape.
class UIRect : public Component {
 public:
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  // The nearest canvas up the tree, or nullptr.
  Canvas* canvas() const;
  // The box in canvas units, with the object's scale relative to its canvas.
  ScreenRect CanvasRect() const;
};

}  // namespace eng
