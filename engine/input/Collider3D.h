#pragma once

#include "engine/core/Component.h"
#include "engine/input/Shape3D.h"

namespace eng {

// A touch area ("3D collider"): a box or sphere on an object that the pointer and 3D rays can
// hit. It is not part of the 2D physics world. It counts while it is enabled and its object is
// active in the hierarchy; disabling it (SetEnabled) takes it out of picking, rays and trigger
// zones at once. The object's position, rotation and scale, through its parents, apply.
class Collider3D : public Component {
 public:
  bool isTrigger = false;  // reports the touch areas entering and leaving it
  Vec3 center;             // offset in the object's local space

  // Where the area is now, in world space.
  virtual Shape3D WorldShape() const = 0;

 protected:
  void Enabled() override;
  void Disabled() override;
};

class BoxCollider3D : public Collider3D {
 public:
  Vec3 size{1, 1, 1};  // local; a size given as [x, y] is a flat box in the object's plane

  Shape3D WorldShape() const override;
  void ContentLoaded() override;
};

class SphereCollider3D : public Collider3D {
 public:
  float radius = 0.5f;  // local; scaled by the largest axis of the object's scale

  Shape3D WorldShape() const override;
  void ContentLoaded() override;
};

}  // namespace eng
