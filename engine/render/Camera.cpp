/*
 * Converts points between world space, viewport space (0..1 across the camera's view) and screen
 * pixels, and finds the active main camera. The screen conversions go through the viewport ones,
 * which take the view's half size from HalfExtents, so both directions stay inverses of each
 * other. A camera is in the world's Renderers list only between Enabled and Disabled.
 */
#include "engine/render/Camera.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"

namespace eng {

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  for (Object* o : World::Current().FindAllWithTag("MainCamera"))
    if (auto* c = o->GetComponent<Camera>(); c && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::Enabled() { Renderers::Of(world()).Add(*this); }
void Camera::Disabled() { Renderers::Of(world()).Remove(*this); }

float Camera::aspect() const {
  float w = Screen::width * viewportSize.x, h = Screen::height * viewportSize.y;
  // A screen or viewport without height counts as square, which avoids dividing by zero.
  return h > 0 ? w / h : 1.f;
}

Vec2 Camera::HalfExtents() const {
  constexpr float kReferenceAspect = float(Screen::kReferenceWidth) / float(Screen::kReferenceHeight);
  float a = aspect();
  // The width is held and the height grows: size 10 at aspect 0.5 gives 5.625 by 11.25.
  if (a > 0 && a < kReferenceAspect) return {orthographicSize * kReferenceAspect, orthographicSize * kReferenceAspect / a};
  return {orthographicSize * a, orthographicSize};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  Vec2 half = HalfExtents();
  // Viewport 0..1 becomes -1..1 about the centre, so 0.5 lies on the camera's axis.
  Vec3 local{(v.x * 2 - 1) * half.x, (v.y * 2 - 1) * half.y, v.z};
  Vec3 p = object().position();
  return Vec3{p.x, p.y, p.z} + object().rotation() * local;
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
  Vec2 half = HalfExtents();
  Vec3 local = object().rotation().Inverse() * (w - object().position());
  return {(local.x / half.x + 1) * 0.5f, (local.y / half.y + 1) * 0.5f, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  // Undoes the viewport rectangle: with origin 0.5 and size 0.5, a point at 0.75 of the screen is
  // at 0.5 of the view.
  float vx = (s.x / Screen::width - viewportOrigin.x) / viewportSize.x;
  float vy = (s.y / Screen::height - viewportOrigin.y) / viewportSize.y;
  return ViewportToWorldPoint({vx, vy, s.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
  Vec3 v = WorldToViewportPoint(w);
  return {(v.x * viewportSize.x + viewportOrigin.x) * Screen::width,
          (v.y * viewportSize.y + viewportOrigin.y) * Screen::height, v.z};
}

}  // namespace eng

using eng::Camera;
PE_COMPONENT(Camera, eng::Component) {
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("depth", &Camera::depth);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("clearColor", &Camera::clearColor);
  t.Field("cullingMask", &Camera::cullingMask);
  t.Field("viewportOrigin", &Camera::viewportOrigin);
  t.Field("viewportSize", &Camera::viewportSize);
}
