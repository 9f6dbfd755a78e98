/*
 * Adds to a stored texture offset after every frame and writes it to one material of the renderer
 * on the same object. The sum lives in `uvOffset`, so scrolling starts from whatever the scene put
 * there.
 */
#include "game/hazards/AnimatedUVs.h"

#include <cstddef>
#include <string>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/hazards/RendererMaterial.h"

PE_COMPONENT(AnimatedUVs, eng::Component) {
  t.Field("materialIndex", &AnimatedUVs::materialIndex);
  t.Field("uvAnimationRate", &AnimatedUVs::uvAnimationRate);
  t.Field("textureName", &AnimatedUVs::textureName);
  t.Field("uvOffset", &AnimatedUVs::uvOffset);
}

void AnimatedUVs::AfterFrame() {
  float dt = world().time().deltaTime;
  // Grows even while the renderer is off, so the texture comes back further along instead of where
  // it stopped. A rate of 0.5 over a 0.02 s frame adds 0.001.
  uvOffset = uvOffset + uvAnimationRate * (0.1f * dt);
  eng::Renderer* renderer = GetComponent<eng::Renderer>();
  if (!renderer || !renderer->enabled()) return;
  if (eng::Material* m = hazards::ScrolledMaterial(*renderer, materialIndex, warned_, *this))
    m->SetTextureOffset(textureName, uvOffset);
}
