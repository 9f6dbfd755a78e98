/*
 * Gives drawable components a culling box, a choice between shared and own materials, and a place
 * in the world's Renderers list, which they join in Enabled and leave in Disabled.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Renderers.h"

namespace eng {

Bounds QuadBounds(const Object& o, Vec2 size) {
  Vec3 s = o.lossyScale();
  float w = size.x * s.x, h = size.y * s.y;
  // Half the diagonal reaches the corners at any turn about z, so the rotation is not read: a 3 by
  // 4 quad gets r = 2.5, a 5 by 5 box.
  float r = 0.5f * std::sqrt(w * w + h * h);
  Vec2 c = o.position().xy();
  return {{c.x - r, c.y - r}, {c.x + r, c.y + r}};
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials.front() = std::move(m);
}

Material& Renderer::material() {
  if (sharedMaterials.empty()) sharedMaterials.push_back(nullptr);
  auto& first = sharedMaterials.front();
  // Cloned only while missing or still shared, so later calls return the same instance and keep
  // its changes.
  if (!first)
    first = Material().Clone();
  else if (!first->isInstance())
    first = first->Clone();
  return *first;
}

std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  for (auto& m : sharedMaterials)
    if (!m || !m->isInstance()) m = m ? m->Clone() : Material().Clone();
  return sharedMaterials;
}

void Renderer::Enabled() { Renderers::Of(world()).Add(*this); }
void Renderer::Disabled() { Renderers::Of(world()).Remove(*this); }

}  // namespace eng

using eng::Renderer;
PE_COMPONENT(Renderer, eng::Component) {
  t.Field("sortingOrder", &Renderer::sortingOrder);
  t.Field("materials", &Renderer::sharedMaterials);
}
