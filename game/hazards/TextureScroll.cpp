/*
 * Four components that scroll textures by writing offsets into materials. AnimatedUVs and
 * TileOffsetMove add up frame times, so their offsets carry on from a starting value;
 * ScrollUV_Caustics and ArrowPanelAnimation compute theirs from the world clock. AnimatedUVs and
 * ArrowPanelAnimation choose a material by index through one shared lookup, passing in their own
 * flag so that each component warns only once.
 */
#include "game/hazards/TextureScroll.h"

#include <cstddef>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace {

// Material `index` of the renderer as its own copy, or nullptr (with one warning) when the
// renderer has no such material.
eng::Material* MaterialAt(eng::Renderer& renderer, int index, bool& warned, const eng::Component& who) {
  auto& mats = renderer.materials();
  // An empty slot counts as missing, just like an index outside the list.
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
  // The rate is applied at a tenth: a rate of 1 moves the texture 0.1 per second. The sum grows
  // before the renderer is checked, so a texture hidden for a while reappears where it would have
  // been.
  uvOffset = uvOffset + uvAnimationRate * (0.1f * dt);
  eng::Renderer* renderer = GetComponent<eng::Renderer>();
  if (!renderer || !renderer->enabled()) return;
  if (eng::Material* m = MaterialAt(*renderer, materialIndex, warned_, *this))
    m->SetTextureOffset(textureName, uvOffset);
}

PE_COMPONENT(ScrollUV_Caustics, eng::Component) {
  t.Field("horizontalScrollSpeed", &ScrollUV_Caustics::horizontalScrollSpeed);
  t.Field("verticalScrollSpeed", &ScrollUV_Caustics::verticalScrollSpeed);
  t.Field("scroll", &ScrollUV_Caustics::scroll);
  t.Method("DoActivateTrigger", &ScrollUV_Caustics::DoActivateTrigger);
}

void ScrollUV_Caustics::Started() {
  renderer_ = GetComponent<eng::Renderer>();
  // Without a renderer there is nothing to scroll, so the component switches itself off.
  if (!renderer_) SetEnabled(false);
}

void ScrollUV_Caustics::AfterFrame() {
  if (!scroll || !renderer_) return;
  float now = float(world().time().time);
  // Both axes come straight from the clock, so pausing holds the last offset and resuming skips
  // ahead by the time missed.
  renderer_->material().mainTextureOffset = {now * horizontalScrollSpeed, now * verticalScrollSpeed};
}

void ScrollUV_Caustics::DoActivateTrigger() { scroll = !scroll; }

PE_COMPONENT(TileOffsetMove, eng::Component) {
  t.Field("thisMat", &TileOffsetMove::thisMat);
  t.Field("offsetChange", &TileOffsetMove::offsetChange);
  t.Field("speed", &TileOffsetMove::speed);
}

void TileOffsetMove::Frame() {
  // The sum grows even with no material assigned; one set later starts from the accumulated
  // offset.
  offsetChange += world().time().deltaTime * speed;
  if (thisMat) thisMat->mainTextureOffset = {offsetChange, 0};
}

PE_COMPONENT(ArrowPanelAnimation, eng::Component) {
  t.Field("AnimationSpeed", &ArrowPanelAnimation::AnimationSpeed);
  t.Field("ToLeft", &ArrowPanelAnimation::ToLeft);
  t.Field("backward", &ArrowPanelAnimation::backward);
  t.Field("front", &ArrowPanelAnimation::front);
  t.Field("offset", &ArrowPanelAnimation::offset);
  t.Field("indexValue", &ArrowPanelAnimation::indexValue);
}

void ArrowPanelAnimation::PhysicsStep() {
  offset = float(world().time().time) * AnimationSpeed;
  eng::Renderer* renderer = GetComponent<eng::Renderer>();
  if (!renderer) return;
  // Both lookups share one flag, so if both fail only the first is logged.
  eng::Material* first = MaterialAt(*renderer, 0, warned_, *this);
  eng::Material* target = MaterialAt(*renderer, indexValue, warned_, *this);
  if (!first || !target) return;
  // Copied before the write because `target` is the same material when indexValue is 0. Otherwise
  // material 0 supplies the axis that does not scroll.
  eng::Vec2 kept = first->mainTextureOffset;
  // Each direction has its own sign flag: `backward` counts only when `front` is set, and ToLeft
  // only when it is not. At speed 2 and 3 seconds the offset is 6, or -6 when the matching flag is
  // set.
  if (front) {
    if (backward) offset = -offset;
    target->mainTextureOffset = {kept.x, offset};
  } else {
    if (ToLeft) offset = -offset;
    target->mainTextureOffset = {offset, kept.y};
  }
}
