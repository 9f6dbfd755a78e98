#pragma once

// Inside the physics world; included only by engine/physics sources. Holds the Box2D world.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTrace.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace eng {

class Object;
class Rigidbody2D;
class World;

// The angle about z, in radians, of a rotation.
float ZAngle(Quat q);

namespace physics_detail {

inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V(b2Vec2 v) { return {v.x, v.y}; }

inline Vec2 Rotate(Vec2 v, float c, float s) { return {c * v.x - s * v.y, s * v.x + c * v.y}; }

inline int LayerOf(const Collider2D& c) { return std::clamp(c.object().layer, 0, kLayerCount - 1); }

// Positive when the outline runs anticlockwise.
float SignedArea(const std::vector<Vec2>& outline);

struct BodyRec {
  b2Body* body = nullptr;
  Object* object = nullptr;
  Rigidbody2D* rb = nullptr;  // nullptr: the static body of one collider without a Rigidbody2D
  Vec3 pos;                   // the object's world place at the last sync
  Quat rot;
  float angle = 0;            // radians, as Box2D counts it
  bool driven = false;        // kinematic, moved by its transform in the last step
  bool massDirty = false;
  uint64_t synced = 0;        // Object::MoveClock() when the object and its shapes were last read
  size_t index = 0;           // in Impl::bodies
  std::vector<uint32_t> colliders;
};

struct Slot {
  Collider2D* collider = nullptr;
  uint32_t gen = 0;           // changes whenever the collider leaves the world
  BodyRec* body = nullptr;
  bool ownBody = false;
  bool pending = false;       // waits to be given its body
  bool warnedEmpty = false;
  std::vector<b2Fixture*> fixtures;
  Vec3 scale;                 // the object scale the shapes were built for
  Vec2 relPos;                // the collider object's place on its body
  float relAngle = 0;
  uint32_t pairs = 0;         // contact records it is part of
};

struct RawEvent {
  uint32_t a = 0, b = 0;  // collider ids of Box2D's fixtures A and B
  bool begin = false;
  bool sensor = false;
  Vec2 point, normal, relVel;
};

// Two colliders in contact. `count` adds up Box2D's fixture contacts between them.
struct Pair {
  uint32_t lo = 0, hi = 0;
  int count = 0;
  bool isNew = true;   // its enter has not been queued yet
  bool touched = false;
  bool enteredLo = false, enteredHi = false;  // that side has received its enter
  uint32_t fixtureA = 0;
  Vec2 point, normal, relVel;
};

struct Delivery {
  enum Kind : uint8_t { Enter, Stay, Exit } kind = Enter;
  bool trigger = false;
  uint32_t self = 0, other = 0;
  uint32_t selfGen = 0, otherGen = 0;
  uint64_t key = 0;
  Vec2 point, normal, relVel;
};

struct Touched {
  uint64_t key;
  bool sensor;
};

}  // namespace physics_detail

struct PhysicsWorld2D::Impl : b2ContactListener, b2ContactFilter {
  using BodyRec = physics_detail::BodyRec;
  using Slot = physics_detail::Slot;
  using Pair = physics_detail::Pair;
  using Delivery = physics_detail::Delivery;
  using PairMap = std::pmr::unordered_map<uint64_t, Pair>;

  explicit Impl(World& w);
  ~Impl() override;

  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  const LayerTable& Layers();
  bool LoadLayersFile(const std::filesystem::path& file);
  void Refilter();

  uint32_t Register(Collider2D& c);
  void Release(uint32_t id);

  BodyRec* NewBody(Object& o, Rigidbody2D* rb);
  void DeleteBody(BodyRec* rec);
  void BodyEnabled(Rigidbody2D& rb);
  void BodyDisabled(Rigidbody2D& rb);
  void ApplyMass(BodyRec& rec);
  void WakeContacts(b2Body* b);
  void WakeOverlapping(b2Body* b);
  BodyRec* NearestBody(Object& o);

  void MarkPending(uint32_t id);
  void ColliderEnabled(Collider2D& c);
  // The collider leaves the world: its contacts end (exits queued or sent) and its shapes go.
  void ColliderLeaves(uint32_t id);
  void Flush();
  void Home(uint32_t id);
  void Unhome(uint32_t id);
  void DestroyFixtures(Slot& s, BodyRec& rec);
  void Rebuild(uint32_t id);
  void BuildFixtures(uint32_t id);

  PairMap& MapFor(bool sensor);
  void RemovePairs(uint32_t id);
  void KinematicPass();
  void Fold();
  void PushSide(Delivery d, const Pair& p, uint32_t self, uint32_t other);
  void PushBoth(Delivery d, const Pair& p);
  bool Valid(uint32_t id, uint32_t gen) const;
  void RunDeliveries();
  void Deliver(const Delivery& d);

  void SyncBefore(float dt);
  void WriteBack();
  void Step(float dt);

  World& world;
  b2World b2;
  PhysicsTap tap;  // every change to b2 goes through it
  int velocityIterations = 8;
  int positionIterations = 3;
  LayerTable layers;
  bool layersLoaded = false;

  std::vector<Slot> slots;
  std::vector<uint32_t> freeIds;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<uint32_t> pending;
  bool anyMassDirty = false;
  std::vector<Collider2D::Piece> pieces;

  // Contact records come from a pool, so that steady contact churn allocates nothing.
  std::pmr::unsynchronized_pool_resource pool;
  PairMap trig;
  PairMap coll;
  std::vector<physics_detail::RawEvent> raw;
  std::vector<physics_detail::Touched> touched;
  std::vector<Delivery> deliveries;
  bool dispatching = false;
  std::vector<uint64_t> kinNow, kinPrev;  // trigger overlaps among kinematic and static bodies
  bool kinDirty = true;  // a kinematic or static shape came, went or moved since the last pass
};

}  // namespace eng
