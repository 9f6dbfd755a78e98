/*
 * Gives a graphic its box from the UIRect beside it, or a zero-sized one at its position, in world
 * coordinates if no canvas is above it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldTypes.h"

namespace eng {

ScreenRect Graphic::CanvasRect() const {
  if (const UIRect* r = GetComponent<UIRect>()) return r->CanvasRect();
  const Canvas* c = object().GetComponentInParent<Canvas>();
  Vec2 at = c ? c->ToCanvas(object().position()) : object().position().xy();
  return {at.x, at.y, 0, 0};
}

}  // namespace eng

using eng::Graphic;
PE_COMPONENT(Graphic, eng::Component) {
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
}
