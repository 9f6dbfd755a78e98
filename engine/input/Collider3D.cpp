/*
 * Keeps the TouchAreas service informed of which colliders are switched on and works out their
 * world shapes from the object's transform. The shape is computed afresh on each call, so it
 * follows a moving object without being told.
 */
#include "engine/input/Collider3D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/input/TouchAreas.h"

namespace eng {

void Collider3D::Enabled() {
  if (auto* areas = world().Get<TouchAreas>()) areas->Add(*this);
}

void Collider3D::Disabled() {
  if (auto* areas = world().Get<TouchAreas>()) areas->Remove(*this);
}

namespace {
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

Shape3D BoxCollider3D::WorldShape() const {
  Object& o = object();
  Quat q = o.rotation();
  Shape3D s;
  s.kind = Shape3D::Kind::Box;
  s.center = o.TransformPoint(center);
  s.axis[0] = q * Vec3{1, 0, 0};
  s.axis[1] = q * Vec3{0, 1, 0};
  s.axis[2] = q * Vec3{0, 0, 1};
  // The absolute value keeps a mirrored object's box valid: size 2 at scale -3 gives a half extent
  // of 3, not -3.
  s.half = Abs(Scale(size, o.lossyScale())) * 0.5f;
  return s;
}

void BoxCollider3D::ContentLoaded() {
  if (size.x < 0 || size.y < 0 || size.z < 0)
    throw FieldError("size must not be negative");
}

Shape3D SphereCollider3D::WorldShape() const {
  Object& o = object();
  Vec3 sc = Abs(o.lossyScale());
  Shape3D s;
  s.kind = Shape3D::Kind::Sphere;
  s.center = o.TransformPoint(center);
  // An unevenly scaled sphere stays a sphere: radius 0.5 at scale (1, 2, -4) becomes 2.
  s.radius = radius * std::max({sc.x, sc.y, sc.z});
  return s;
}

// Zero passes; only a negative radius is rejected.
void SphereCollider3D::ContentLoaded() {
  if (radius < 0) throw FieldError("radius must not be negative");
}

}  // namespace eng

using eng::BoxCollider3D;
using eng::Collider3D;
using eng::SphereCollider3D;
PE_COMPONENT(Collider3D, eng::Component) {
  t.Field("isTrigger", &Collider3D::isTrigger);
  t.Field("center", &Collider3D::center);
}
PE_COMPONENT(BoxCollider3D, Collider3D) { t.Field("size", &BoxCollider3D::size); }
PE_COMPONENT(SphereCollider3D, Collider3D) { t.Field("radius", &SphereCollider3D::radius); }
