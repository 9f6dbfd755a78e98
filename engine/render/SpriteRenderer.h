#pragma once

#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"

namespace eng {

// A picture drawn on its object's transform, centred on the object, multiplied by `color`.
class SpriteRenderer : public Renderer {
 public:
  Sprite sprite;
  Color color;
  bool flipX = false;
  bool flipY = false;
  // Width and height in world units before the object's scale; a zero component follows the
  // picture's aspect, and both zero make it one unit tall.
  Vec2 size{0, 0};

  Vec2 DrawSize() const;
  Bounds WorldBounds() const override;
};

}  // namespace eng
