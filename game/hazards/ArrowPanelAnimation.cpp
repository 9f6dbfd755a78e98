/*
 * Derives a texture offset from the world clock at every physics step and writes it to one axis of
 * the material at `indexValue`. The other axis is copied from material 0, so both materials must
 * be found before anything is written.
 */
#include "game/hazards/ArrowPanelAnimation.h"

#include <cstddef>
#include <string>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/hazards/RendererMaterial.h"

PE_COMPONENT(ArrowPanelAnimation, eng::Component) {
  t.Field("AnimationSpeed", &ArrowPanelAnimation::AnimationSpeed);
  t.Field("ToLeft", &ArrowPanelAnimation::ToLeft);
  t.Field("backward", &ArrowPanelAnimation::backward);
  t.Field("front", &ArrowPanelAnimation::front);
  t.Field("offset", &ArrowPanelAnimation::offset);
  t.Field("indexValue", &ArrowPanelAnimation::indexValue);
}

void ArrowPanelAnimation::PhysicsStep() {
  // Worked out afresh from the clock, never added up, so the sign flips below can't build on each
  // other: at 2 s and speed 1.5 it is 3, or -3 when reversed.
  offset = float(world().time().time) * AnimationSpeed;
  eng::Renderer* renderer = GetComponent<eng::Renderer>();
  if (!renderer) return;
  eng::Material* first = hazards::ScrolledMaterial(*renderer, 0, warned_, *this);
  eng::Material* target = hazards::ScrolledMaterial(*renderer, indexValue, warned_, *this);
  if (!first || !target) return;
  // Read before the write, because with `indexValue` 0 both pointers ask for the same material.
  eng::Vec2 kept = first->mainTextureOffset;
  if (front) {
    if (backward) offset = -offset;
    target->mainTextureOffset = {kept.x, offset};
  } else {
    if (ToLeft) offset = -offset;
    target->mainTextureOffset = {offset, kept.y};
  }
}
