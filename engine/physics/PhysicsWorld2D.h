#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Service.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Physics2D.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
struct PhysicsTrace;
class World;

// A ray hit for engine parts that cast many rays (particles): no handle, valid until the next
// change to the world.
struct RayHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float fraction = 0;
};

// The 2D physics world of one World. It steps once per physics step (after the components'
// step): bodies whose objects moved are brought to their objects, the world steps, dynamic bodies
// write their place back to their objects, then the contacts of the step are delivered.
//
// Contacts: TriggerEnter, TriggerStay (every step while overlapping, the entering step included)
// and TriggerExit; CollisionEnter and CollisionExit. Each goes to every component of the
// collider's object, collisions also to the components of the body's object when that is
// another object. Triggers on kinematic and static bodies see each other too. A collider that
// leaves the world during a delivery gets nothing more and is reported to nobody any more; the
// exits for its contacts follow once the current call returns.
class PhysicsWorld2D : public Service {
 public:
  explicit PhysicsWorld2D(World& world);
  ~PhysicsWorld2D() override;
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  // The world's physics; nullptr when it has none.
  static PhysicsWorld2D* Of(World& world);

  int velocityIterations = 8;
  int positionIterations = 3;

  Vec2 gravity() const;
  void SetGravity(Vec2 g);

  // Layers come from content/physics/layers.json the first time they are needed.
  const LayerTable& layers();
  void SetLayers(const LayerTable& table);
  // Reads a layers file; on bad content logs one message naming the file and keeps all layers
  // colliding. False when the file could not be used.
  bool LoadLayersFile(const std::filesystem::path& file);

  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                       bool hitTriggers);
  // The nearest hit on the segment from `from` to `to`; false when there is none.
  bool RaycastSegment(Vec2 from, Vec2 to, int layerMask, bool hitTriggers, RayHit2D& out);
  Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask, bool hitTriggers);
  void OverlapCircleAll(Vec2 center, float radius, int layerMask, bool hitTriggers,
                        std::vector<Collider2D*>& out);
  Collider2D* OverlapPoint(Vec2 point, int layerMask, bool hitTriggers);

  // From now on every change to the Box2D world is also written to `trace` (nullptr: no more).
  // Attach it before the world holds any body, or the trace cannot be replayed.
  void SetTrace(PhysicsTrace* trace);
  // Where every body is, in Box2D's order (see BodyPlaces).
  std::vector<Vec2> BodyPlaces() const;

  size_t BodyCount() const;
  size_t TouchingPairCount() const;  // trigger and collision pairs currently in contact

  // Service.
  void PhysicsStep(float dt) override;

  // For Rigidbody2D and Collider2D.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
