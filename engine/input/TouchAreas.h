#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Service.h"
#include "engine/input/Collider3D.h"
#include "engine/input/Shape3D.h"

namespace eng {

class World;

// The touch areas that count right now (enabled, object active), in the order they were last
// enabled; and the trigger zones among them. After each physics step every pair of areas of
// which at least one is a trigger, on different objects, is tested for overlap; a pair that
// starts overlapping sends TriggerEnter3D, one that stops (moved apart, disabled, object
// deactivated) sends TriggerExit3D, each to every component of both objects, enabled or not;
// an object that is no longer active in the hierarchy is not told. A pair whose area was
// destroyed is forgotten without an exit: nothing is left to name.
class TouchAreas : public Service {
 public:
  explicit TouchAreas(World& world) : world_(world) {}

  void Add(Collider3D& c);
  void Remove(Collider3D& c);
  const std::vector<Collider3D*>& areas() const { return areas_; }

  void PhysicsStep(float dt) override;

 private:
  struct Pair {
    Handle<Collider3D> a, b;
  };
  static bool Same(const Pair& p, const Collider3D* a, const Collider3D* b);

  World& world_;
  std::vector<Collider3D*> areas_;  // removed in Disabled, which always precedes destruction
  std::vector<Pair> touching_;
  std::vector<Shape3D> shapes_;  // kept between steps so that a step allocates nothing
};

// What a 3D ray hit.
struct RaycastHit3D {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Handle<Collider3D> collider;
  Handle<Object> object;
};

// Rays against the touch areas of the running world.
struct Physics3D {
  static constexpr int kAllLayers = -1;
  // The first area hit along `direction` within `maxDistance`, among the areas whose object's
  // layer is in `layerMask`. Trigger areas are hit too. An area that contains `origin` is not
  // hit, so an emitter is not stopped by its own area.
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit3D& hit,
                      int layerMask = kAllLayers);
};

}  // namespace eng
