/*
 * Converts between world positions and canvas units and finds the box an object covers, while
 * enabling and disabling a canvas adds it to or removes it from the world's Renderers, where
 * UiDrawList looks for canvases.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"

namespace eng {

void Canvas::Enabled() { Renderers::Of(world()).Add(*this); }
void Canvas::Disabled() { Renderers::Of(world()).Remove(*this); }

Vec2 Canvas::ToCanvas(Vec3 world) const { return object().InverseTransformPoint(world).xy(); }
Vec3 Canvas::FromCanvas(Vec2 canvas) const { return object().TransformPoint(Vec3(canvas)); }

Canvas* UIRect::canvas() const { return object().GetComponentInParent<Canvas>(); }

ScreenRect UIRect::CanvasRect() const {
  Vec3 scale = object().lossyScale();
  Vec2 at = object().position().xy();
  if (const Canvas* c = canvas()) {
    Vec3 cs = c->object().lossyScale();
    // Dividing out the canvas's own scale leaves the scale below it; a canvas scaled to zero skips
    // the division.
    if (cs.x != 0 && cs.y != 0) scale = {scale.x / cs.x, scale.y / cs.y, scale.z};
    at = c->ToCanvas(object().position());
  }
  Vec2 box = size;
  // On a 1080 x 2400 screen a 1080 x 1920 backdrop becomes 1080 x 2400.
  if (size.x == CanvasSpace::kWidth && size.y == CanvasSpace::kHeight) box = VisibleCanvasSize(CurrentScreenSize());
  float w = box.x * scale.x, h = box.y * scale.y;
  // With pivot 0.5 at x 0, a width of -100 gives x 50, which the flip below turns into x -50,
  // width 100.
  ScreenRect r{at.x - pivot.x * w, at.y - pivot.y * h, w, h};
  // A mirrored item covers the same box.
  if (r.w < 0) r = {r.x + r.w, r.y, -r.w, r.h};
  if (r.h < 0) r = {r.x, r.y + r.h, r.w, -r.h};
  return r;
}

}  // namespace eng

using eng::Canvas;
using eng::UIRect;
PE_COMPONENT(Canvas, eng::Component) { t.Field("sortingOrder", &Canvas::sortingOrder); }
PE_COMPONENT(UIRect, eng::Component) {
  t.Field("size", &UIRect::size);
  t.Field("pivot", &UIRect::pivot);
}
