/*
 * Keeps the list of live touch areas, works out in each physics step which trigger pairs began or
 * stopped overlapping, and casts rays against the same list. PhysicsStep compares the pairs it
 * finds with those kept from the step before, stores the new set and only then calls components,
 * so a callback that adds or removes areas does not disturb the loops over them.
 */
#include "engine/input/TouchAreas.h"

#include <algorithm>

#include "engine/core/World.h"

namespace eng {

// Adding an area twice leaves it where it already stands in the list.
void TouchAreas::Add(Collider3D& c) {
  if (std::find(areas_.begin(), areas_.end(), &c) == areas_.end()) areas_.push_back(&c);
}

void TouchAreas::Remove(Collider3D& c) { std::erase(areas_, &c); }

// A pair has no order: (a, b) and (b, a) are the same.
bool TouchAreas::Same(const Pair& p, const Collider3D* a, const Collider3D* b) {
  const Collider3D* pa = p.a.get();
  const Collider3D* pb = p.b.get();
  return (pa == a && pb == b) || (pa == b && pb == a);
}

namespace {

template <class Fn>
void Tell(const Handle<Collider3D>& to, const Handle<Collider3D>& other, Fn fn) {
  if (!to || !other || !to->object().activeInHierarchy()) return;
  // Handles are collected first because a callback may destroy components or the other area; both
  // are checked again before each call.
  std::vector<Handle<Component>> targets;
  for (Component* c : to->object().GetComponents<Component>()) targets.emplace_back(c);
  for (auto& c : targets) {
    if (!c || !other) continue;
    fn(*c, *other);
  }
}

}  // namespace

void TouchAreas::PhysicsStep(float) {
  // Stays empty when no trigger is left, and the pairs still in touching_ then count as ended.
  std::vector<Pair> now;
  // Only pairs with a trigger in them meet; most areas are plain touch areas of pieces.
  if (std::any_of(areas_.begin(), areas_.end(), [](const Collider3D* c) { return c->isTrigger; })) {
    // shapes_[i] belongs to areas_[i], so each world shape is worked out once per step rather than
    // once per pair.
    shapes_.clear();
    for (Collider3D* c : areas_) shapes_.push_back(c->WorldShape());
    for (size_t i = 0; i < areas_.size(); ++i)
      for (size_t j = i + 1; j < areas_.size(); ++j) {
        Collider3D* a = areas_[i];
        Collider3D* b = areas_[j];
        if (!a->isTrigger && !b->isTrigger) continue;
        if (&a->object() == &b->object()) continue;
        if (Overlap(shapes_[i], shapes_[j])) now.push_back({a, b});
      }
  }
  if (now.empty() && touching_.empty()) return;

  std::vector<Pair> exits, enters;
  for (const Pair& p : touching_) {
    Collider3D* a = p.a.get();
    Collider3D* b = p.b.get();
    if (!a || !b) continue;
    if (std::none_of(now.begin(), now.end(), [&](const Pair& q) { return Same(q, a, b); }))
      exits.push_back(p);
  }
  for (const Pair& p : now) {
    bool before = std::any_of(touching_.begin(), touching_.end(),
                              [&](const Pair& q) { return Same(q, p.a.get(), p.b.get()); });
    if (!before) enters.push_back(p);
  }
  touching_ = std::move(now);

  // Exits go out before enters, so an object moving straight from one zone to another leaves the
  // first before it enters the second.
  for (const Pair& p : exits) {
    Tell(p.a, p.b, [](Component& c, Collider3D& o) { c.TriggerExit3D(o); });
    Tell(p.b, p.a, [](Component& c, Collider3D& o) { c.TriggerExit3D(o); });
  }
  for (const Pair& p : enters) {
    Tell(p.a, p.b, [](Component& c, Collider3D& o) { c.TriggerEnter3D(o); });
    Tell(p.b, p.a, [](Component& c, Collider3D& o) { c.TriggerEnter3D(o); });
  }
}

// `hit` is written only when the result is true.
bool Physics3D::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit3D& hit,
                        int layerMask) {
  if (!World::HasCurrent()) return false;
  auto* areas = World::Current().Get<TouchAreas>();
  Vec3 dir = direction.Normalized();
  if (!areas || dir == Vec3{} || maxDistance < 0) return false;
  Collider3D* best = nullptr;
  RayShapeHit bestHit;
  for (Collider3D* c : areas->areas()) {
    int layer = c->object().layer;
    // The mask has 32 bits, so a layer outside 0 to 31 cannot be selected. Layer 3 is tested with
    // the bit 1 << 3 = 8.
    if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) continue;
    RayShapeHit h;
    if (!IntersectRay(c->WorldShape(), origin, dir, maxDistance, h) || h.fromInside) continue;
    // At equal distances the area earlier in the list stays the winner.
    if (!best || h.distance < bestHit.distance) {
      best = c;
      bestHit = h;
    }
  }
  if (!best) return false;
  hit.distance = bestHit.distance;
  hit.point = origin + dir * bestHit.distance;
  hit.normal = bestHit.normal;
  hit.collider = best;
  hit.object = &best->object();
  return true;
}

}  // namespace eng
