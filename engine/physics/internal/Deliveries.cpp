/*
 * Sends queued contact messages to the components on both sides. Each delivery is stamped with the
 * generations of its two slots, and RunDeliveries passes those still valid to Deliver, which calls
 * the components. These calls run game code that may remove colliders or queue more deliveries, so
 * validity is checked again after each call. Only one delivery loop runs at a time.
 */
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace eng {

using namespace physics_detail;

void PhysicsWorld2D::Impl::PushSide(Delivery d, const Pair& p, uint32_t self, uint32_t other) {
  d.self = self;
  d.other = other;
  d.selfGen = slots[self].gen;
  d.otherGen = slots[other].gen;
  if (!d.trigger && d.kind == Delivery::Enter) {
    // Box2D's normal points from fixture A to B; each side sees it pointing at itself.
    bool selfIsA = self == p.fixtureA;
    d.point = p.point;
    // With a normal of (0, 1) from A to B, A receives (0, -1) and B (0, 1). The velocity flips the
    // same way, so each side gets the other's velocity minus its own.
    d.normal = selfIsA ? -p.normal : p.normal;
    d.relVel = selfIsA ? p.relVel : -p.relVel;
  }
  deliveries.push_back(d);
}

void PhysicsWorld2D::Impl::PushBoth(Delivery d, const Pair& p) {
  PushSide(d, p, p.lo, p.hi);
  PushSide(d, p, p.hi, p.lo);
}

bool PhysicsWorld2D::Impl::Valid(uint32_t id, uint32_t gen) const {
  const Slot& s = slots[id];
  return s.collider && s.gen == gen;
}

void PhysicsWorld2D::Impl::RunDeliveries() {
  // A call from inside a delivery returns at once; the running loop reaches the new entries by
  // index.
  if (dispatching || deliveries.empty()) return;
  dispatching = true;
  // A destructor does the cleanup so that an exception from a component cannot leave `dispatching`
  // set, which would stop all later deliveries.
  struct Reset {
    Impl* impl;
    ~Reset() {
      impl->deliveries.clear();
      impl->dispatching = false;
    }
  } reset{this};
  for (size_t i = 0; i < deliveries.size(); ++i) {
    Delivery d = deliveries[i];  // the list may grow while this one is delivered
    if (!Valid(d.self, d.selfGen) || !Valid(d.other, d.otherGen)) continue;
    // The side is marked before its components are called. If one of them removes a collider,
    // RemovePairs then knows that this side is owed an exit. An enter whose pair is already gone
    // is skipped.
    if (d.kind == Delivery::Enter) {
      PairMap& map = MapFor(d.trigger);
      auto it = map.find(d.key);
      if (it == map.end()) continue;
      if (it->second.lo == d.self)
        it->second.enteredLo = true;
      else
        it->second.enteredHi = true;
    }
    Deliver(d);
  }
}

void PhysicsWorld2D::Impl::Deliver(const Delivery& d) {
  Collider2D* self = slots[d.self].collider;
  Collider2D* other = slots[d.other].collider;
  auto still = [&] { return Valid(d.self, d.selfGen) && Valid(d.other, d.otherGen); };
  auto each = [&](Object& obj, auto&& call) {
    // By index: a call may add components to the object.
    for (size_t i = 0; i < obj.components().size(); ++i) {
      Component* c = obj.components()[i].get();
      if (!c->Alive()) continue;
      call(*c);
      // False also tells the caller not to go on to the Rigidbody2D's object.
      if (!still()) return false;
    }
    return true;
  };
  Object& obj = self->object();
  if (d.trigger) {
    switch (d.kind) {
      case Delivery::Enter: each(obj, [&](Component& c) { c.TriggerEnter(*other); }); break;
      case Delivery::Stay: each(obj, [&](Component& c) { c.TriggerStay(*other); }); break;
      case Delivery::Exit: each(obj, [&](Component& c) { c.TriggerExit(*other); }); break;
    }
    return;
  }
  Collision2D col;
  col.collider = other;
  col.otherCollider = self;
  col.rigidbody = other->attachedRigidbody();
  col.otherRigidbody = self->attachedRigidbody();
  col.point = d.point;
  col.normal = d.normal;
  col.relativeVelocity = d.relVel;
  // An exit carries no measured velocity, so the bodies' current ones are used; a side without a
  // Rigidbody2D counts as standing still.
  if (d.kind == Delivery::Exit) {
    Vec2 vo = col.rigidbody ? col.rigidbody->velocity() : Vec2();
    Vec2 vs = col.otherRigidbody ? col.otherRigidbody->velocity() : Vec2();
    col.relativeVelocity = vo - vs;
  }
  Object* bodyObj = col.otherRigidbody ? &col.otherRigidbody->object() : nullptr;
  auto call = [&](Component& c) {
    if (d.kind == Delivery::Enter)
      c.CollisionEnter(col);
    else
      c.CollisionExit(col);
  };
  if (!each(obj, call)) return;
  // A solid contact also reaches the object that holds the Rigidbody2D, unless it is the
  // collider's own object, which has just been served.
  if (bodyObj && bodyObj != &obj) each(*bodyObj, call);
}

}  // namespace eng
