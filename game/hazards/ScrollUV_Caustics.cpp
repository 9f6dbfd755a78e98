/*
 * Slides the main texture of the object's renderer by setting its offset to the world clock
 * multiplied by a speed for each axis. The offset is worked out afresh each frame, so no running
 * total is kept.
 */
#include "game/hazards/ScrollUV_Caustics.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

PE_COMPONENT(ScrollUV_Caustics, eng::Component) {
  t.Field("horizontalScrollSpeed", &ScrollUV_Caustics::horizontalScrollSpeed);
  t.Field("verticalScrollSpeed", &ScrollUV_Caustics::verticalScrollSpeed);
  t.Field("scroll", &ScrollUV_Caustics::scroll);
  t.Method("DoActivateTrigger", &ScrollUV_Caustics::DoActivateTrigger);
}

void ScrollUV_Caustics::Started() {
  renderer_ = GetComponent<eng::Renderer>();
  if (!renderer_) SetEnabled(false);
}

void ScrollUV_Caustics::AfterFrame() {
  if (!scroll || !renderer_) return;
  float now = float(world().time().time);
  // At a speed of 0.25 the offset is 0.5 after 2 seconds. Switching the scroll back on jumps to
  // the clock's current offset.
  renderer_->material().mainTextureOffset = {now * horizontalScrollSpeed, now * verticalScrollSpeed};
}

void ScrollUV_Caustics::DoActivateTrigger() { scroll = !scroll; }
