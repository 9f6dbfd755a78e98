#pragma once

// The game's view of 2D physics: contact data, ray cast results, layers and world queries.
// Box2D stays behind this interface; nothing here exposes it.
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class Collider2D;
class Object;
class Rigidbody2D;

inline constexpr int kLayerCount = 32;
inline constexpr int kAllLayers = -1;

// Handed to CollisionEnter / CollisionExit on the components of both objects. The fields are
// seen from the object receiving the call: `collider` is the other side's, `otherCollider` its own.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;       // the other side's body; nullptr for a plain static collider
  Rigidbody2D* otherRigidbody = nullptr;  // the receiving side's body
  Vec2 point;             // where the bodies first touched (zero on exit)
  Vec2 normal;            // points from the other collider towards this one (zero on exit)
  Vec2 relativeVelocity;  // the other body's velocity relative to this one, at the contact

  // The other side's object.
  Object& object() const;
};

// The first thing a ray reached. Tests false when nothing was hit, and once the collider is gone.
struct RaycastHit2D {
  Handle<Collider2D> collider;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;  // of the distance asked for

  explicit operator bool() const { return bool(collider); }
  Object* object() const;
  Rigidbody2D* rigidbody() const;
};

// Queries against the current world's physics. Rays and overlaps see the world as the last
// physics step left it, plus colliders switched on or off since (at once).
namespace Physics2D {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The first collider along the ray within `distance`. A ray that starts inside a collider does
// not report that collider. Triggers are skipped unless `hitTriggers`.
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                     int layerMask = kAllLayers, bool hitTriggers = false);
Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = kAllLayers,
                          bool hitTriggers = false);
std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = kAllLayers,
                                          bool hitTriggers = false);
Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers, bool hitTriggers = false);

// Layers, named in content/physics/layers.json. -1 for an unknown name.
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
// The mask of the named layers; unknown names add nothing.
int GetMask(std::initializer_list<std::string_view> names);
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);

Vec2 gravity();
void SetGravity(Vec2 g);

}  // namespace Physics2D

}  // namespace eng
