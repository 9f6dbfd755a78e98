#include "game/hazards/AnimatedUVs.h"

#include <cstddef>
#include <string>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace {

// Material `index` of the renderer as its own copy, or nullptr (with one warning) when the
// renderer has no such material.
eng::Material* MaterialAt(eng::Renderer& renderer, int index, bool& warned, const eng::Component& who) {
  auto& mats = renderer.materials();
  if (index >= 0 && std::size_t(index) < mats.size() && mats[std::size_t(index)]) return mats[std::size_t(index)].get();
  if (!warned)
    eng::LogWarning(who.object().Path() + ": its renderer has no material " + std::to_string(index) +
                    " to scroll");
  warned = true;
  return nullptr;
}

}  // namespace

PE_COMPONENT(AnimatedUVs, eng::Component) {
  t.Field("materialIndex", &AnimatedUVs::materialIndex);
  t.Field("uvAnimationRate", &AnimatedUVs::uvAnimationRate);
  t.Field("textureName", &AnimatedUVs::textureName);
  t.Field("uvOffset", &AnimatedUVs::uvOffset);
}

void AnimatedUVs::AfterFrame() {
  float dt = world().time().deltaTime;
  uvOffset = uvOffset + uvAnimationRate * (0.1f * dt);
  eng::Renderer* renderer = GetComponent<eng::Renderer>();
  if (!renderer || !renderer->enabled()) return;
  if (eng::Material* m = MaterialAt(*renderer, materialIndex, warned_, *this))
    m->SetTextureOffset(textureName, uvOffset);
}
