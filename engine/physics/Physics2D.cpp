/*
 * Forwards the free functions to the physics world of the current World, looked up afresh on each
 * call. Without one, queries find nothing, layer names come from a default table, changes are
 * dropped and gravity reads (0, -9.81).
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace eng {

namespace {
PhysicsWorld2D* Current() {
  return World::HasCurrent() ? PhysicsWorld2D::Of(World::Current()) : nullptr;
}
}  // namespace

// Needs a non-null collider. The ray hit below goes through a handle instead, so it can answer
// nullptr once its collider is gone.
Object& Collision2D::object() const { return collider->object(); }

Object* RaycastHit2D::object() const {
  Collider2D* c = collider.get();
  return c ? &c->object() : nullptr;
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
  Collider2D* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

namespace Physics2D {

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, bool hitTriggers) {
  PhysicsWorld2D* pw = Current();
  return pw ? pw->Raycast(origin, direction, distance, layerMask, hitTriggers) : RaycastHit2D{};
}

Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask, bool hitTriggers) {
  PhysicsWorld2D* pw = Current();
  return pw ? pw->OverlapCircle(center, radius, layerMask, hitTriggers) : nullptr;
}

std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask,
                                          bool hitTriggers) {
  std::vector<Collider2D*> out;
  if (PhysicsWorld2D* pw = Current()) pw->OverlapCircleAll(center, radius, layerMask, hitTriggers, out);
  return out;
}

Collider2D* OverlapPoint(Vec2 point, int layerMask, bool hitTriggers) {
  PhysicsWorld2D* pw = Current();
  return pw ? pw->OverlapPoint(point, layerMask, hitTriggers) : nullptr;
}

int NameToLayer(std::string_view name) {
  PhysicsWorld2D* pw = Current();
  return pw ? pw->layers().Find(name) : LayerTable().Find(name);
}

// Returning by value matters here: the fallback name belongs to a temporary table.
std::string LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return "";
  PhysicsWorld2D* pw = Current();
  return pw ? pw->layers().names[layer] : LayerTable().names[layer];
}

// With the default names, "Water" (4) and "UI" (5) give 16 | 32 = 48. Layer 31 sets the sign bit,
// so a valid mask can be negative.
int GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return int(mask);
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsWorld2D* pw = Current();
  if (!pw) return;
  // Edits a copy and hands the whole table back, so the change reaches the world through
  // SetLayers.
  LayerTable t = pw->layers();
  t.SetIgnore(a, b, ignore);
  pw->SetLayers(t);
}

// False without a world, and also for layers out of range, since Collide answers true for those.
bool GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld2D* pw = Current();
  return pw && !pw->layers().Collide(a, b);
}

Vec2 gravity() {
  PhysicsWorld2D* pw = Current();
  return pw ? pw->gravity() : Vec2(0, -9.81f);
}

void SetGravity(Vec2 g) {
  if (PhysicsWorld2D* pw = Current()) pw->SetGravity(g);
}

}  // namespace Physics2D

}  // namespace eng
