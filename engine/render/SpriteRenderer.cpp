/*
 * Works out a sprite's drawn size from its set size and its picture's aspect, and takes the
 * culling box from that.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Object.h"

namespace eng {

Vec2 SpriteRenderer::DrawSize() const {
  float aspect = sprite.aspect();
  // With an aspect of 2, {4, 0} gives 4 by 2, {0, 3} gives 6 by 3 and {0, 0} gives 2 by 1.
  if (size.x > 0 && size.y > 0) return size;
  if (size.x > 0) return {size.x, size.x / aspect};
  float h = size.y > 0 ? size.y : 1.f;
  return {h * aspect, h};
}

Bounds SpriteRenderer::WorldBounds() const { return QuadBounds(object(), DrawSize()); }

}  // namespace eng

using eng::SpriteRenderer;
PE_COMPONENT(SpriteRenderer, eng::Renderer) {
  t.Field("sprite", &SpriteRenderer::sprite);
  t.Field("color", &SpriteRenderer::color);
  t.Field("flipX", &SpriteRenderer::flipX);
  t.Field("flipY", &SpriteRenderer::flipY);
  t.Field("size", &SpriteRenderer::size);
}
