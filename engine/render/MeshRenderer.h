#pragma once

#include "engine/render/Renderer.h"

namespace eng {

// A textured quad of `size` world units (before the object's scale), centred on its object and
// drawn with its first material: the liquid surface, beams, scrolling panels.
class MeshRenderer : public Renderer {
 public:
  Vec2 size{1, 1};

  Bounds WorldBounds() const override;
};

}  // namespace eng
