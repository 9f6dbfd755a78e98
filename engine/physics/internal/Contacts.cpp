/*
 * Turns contacts between fixtures into enter, stay and exit deliveries between colliders. Box2D's
 * callbacks append raw events, KinematicPass adds trigger overlaps that Box2D does not report, and
 * Fold counts them all per pair and queues what changed. Trigger pairs and solid pairs live in
 * separate maps, keyed by the two slot ids. When a collider leaves the world, RemovePairs queues
 * its exits at once instead of waiting for Fold.
 */
#include <algorithm>

#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// The smaller id goes in the upper half, so the order of arguments does not matter: (7, 3) and (3,
// 7) both give 3 << 32 | 7. KinematicPass splits the key the same way.
inline uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

}  // namespace

// Box2D callbacks: only collect.
void PhysicsWorld2D::Impl::BeginContact(b2Contact* c) {
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  RawEvent e;
  e.a = uint32_t(fa->GetUserData().pointer);
  e.b = uint32_t(fb->GetUserData().pointer);
  e.begin = true;
  e.sensor = fa->IsSensor() || fb->IsSensor();
  // Box2D computes no manifold for sensors, so their point, normal and velocity stay at their
  // defaults.
  if (!e.sensor) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    int n = c->GetManifold()->pointCount;
    // Two contact points give their middle: (0, 0) and (2, 0) give (1, 0).
    b2Vec2 p = n >= 2 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
    e.point = V(p);
    e.normal = V(wm.normal);
    // Velocity of B as seen from A, with spin included because it is taken at the point. It is
    // read now, since the response to the contact changes the velocities before Fold runs.
    e.relVel = V(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                 fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
  }
  raw.push_back(e);
}

void PhysicsWorld2D::Impl::EndContact(b2Contact* c) {
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  RawEvent e;
  e.a = uint32_t(fa->GetUserData().pointer);
  e.b = uint32_t(fb->GetUserData().pointer);
  e.begin = false;
  e.sensor = fa->IsSensor() || fb->IsSensor();
  raw.push_back(e);
}

PhysicsWorld2D::Impl::PairMap& PhysicsWorld2D::Impl::MapFor(bool sensor) {
  return sensor ? trig : coll;
}

void PhysicsWorld2D::Impl::RemovePairs(uint32_t id) {
  Slot& s = slots[id];
  ++s.gen;  // whatever was queued to or from it is void now
  // Forgotten overlaps produce no end event in the next KinematicPass; if the collider comes back,
  // the overlap counts as a new begin.
  if (!kinPrev.empty())
    std::erase_if(kinPrev, [id](uint64_t k) { return uint32_t(k >> 32) == id || uint32_t(k) == id; });
  // `pairs` spares a walk through both maps for a collider that touches nothing.
  if (s.pairs == 0) return;
  for (int m = 0; m < 2; ++m) {
    PairMap& map = MapFor(m == 0);
    for (auto it = map.begin(); it != map.end();) {
      Pair& p = it->second;
      if (p.lo != id && p.hi != id) {
        ++it;
        continue;
      }
      uint32_t other = p.lo == id ? p.hi : p.lo;
      // A side gets an exit only if its enter was delivered. The exits carry the `gen` raised
      // above, so they pass Valid while older deliveries for this collider do not.
      bool selfEntered = p.lo == id ? p.enteredLo : p.enteredHi;
      bool otherEntered = p.lo == id ? p.enteredHi : p.enteredLo;
      Delivery d;
      d.kind = Delivery::Exit;
      d.trigger = m == 0;
      d.key = it->first;
      if (otherEntered) {
        d.self = other;
        d.other = id;
        d.selfGen = slots[other].gen;
        d.otherGen = s.gen;
        deliveries.push_back(d);
      }
      if (selfEntered) {
        d.self = id;
        d.other = other;
        d.selfGen = s.gen;
        d.otherGen = slots[other].gen;
        deliveries.push_back(d);
      }
      // The other collider stays in the world, so its count must drop with each record; this one's
      // is zeroed after the loop.
      --slots[other].pairs;
      it = map.erase(it);
    }
  }
  s.pairs = 0;
}

// Box2D makes contacts only where at least one body is dynamic, so triggers between kinematic and
// static bodies are found here by query and compared with the result of the last pass.
void PhysicsWorld2D::Impl::KinematicPass() {
  // Overlaps among kinematic and static shapes change only when one of them comes, goes or moves.
  bool moving = kinDirty;
  for (size_t i = 0; !moving && i < bodies.size(); ++i) {
    const b2Body* b = bodies[i]->body;
    moving = b->GetType() == b2_kinematicBody && b->IsAwake() && b->IsEnabled() &&
             (b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0);
  }
  if (!moving) return;
  kinDirty = false;
  kinNow.clear();
  struct Finder : b2QueryCallback {
    Impl* impl;
    b2Fixture* mine;
    int child;
    bool ReportFixture(b2Fixture* f) override {
      b2Body* other = f->GetBody();
      b2Body* body = mine->GetBody();
      // Pairs with a dynamic body come through BeginContact and would be counted twice.
      if (other == body || other->GetType() == b2_dynamicBody) return true;
      // Only triggers matter here: two solid shapes are passed over.
      if (!mine->IsSensor() && !f->IsSensor()) return true;
      uint32_t a = uint32_t(mine->GetUserData().pointer), b = uint32_t(f->GetUserData().pointer);
      if (a == b || !impl->ShouldCollide(mine, f)) return true;
      for (int j = 0; j < f->GetShape()->GetChildCount(); ++j)
        if (b2TestOverlap(mine->GetShape(), child, f->GetShape(), j, body->GetTransform(),
                          other->GetTransform())) {
          impl->kinNow.push_back(PairKey(a, b));
          break;
        }
      return true;
    }
  } finder;
  finder.impl = this;
  for (auto& rec : bodies) {
    b2Body* b = rec->body;
    // Searching from kinematic bodies finds kinematic and static partners, but never a static
    // pair.
    if (b->GetType() != b2_kinematicBody || !b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      finder.mine = f;
      for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        finder.child = i;
        b2.QueryAABB(&finder, f->GetAABB(i));
      }
    }
  }
  if (kinNow.empty() && kinPrev.empty()) return;
  // Two kinematic bodies find each other from both sides, and several fixtures may give the same
  // key. The merge below needs sorted lists without duplicates.
  std::sort(kinNow.begin(), kinNow.end());
  kinNow.erase(std::unique(kinNow.begin(), kinNow.end()), kinNow.end());
  // Differences with the last step become begin and end events like Box2D's own.
  size_t i = 0, j = 0;
  auto emit = [&](uint64_t key, bool begin) {
    RawEvent e;
    e.a = uint32_t(key >> 32);
    e.b = uint32_t(key);
    e.begin = begin;
    e.sensor = true;
    raw.push_back(e);
  };
  // Walks both sorted lists together. With 5 and 9 before and 5 and 12 now, 5 gives no event, 9 an
  // end and 12 a begin.
  while (i < kinNow.size() || j < kinPrev.size()) {
    if (j == kinPrev.size() || (i < kinNow.size() && kinNow[i] < kinPrev[j])) {
      emit(kinNow[i++], true);
    } else if (i == kinNow.size() || kinPrev[j] < kinNow[i]) {
      emit(kinPrev[j++], false);
    } else {
      ++i;
      ++j;
    }
  }
  std::swap(kinNow, kinPrev);
}

// First all raw events are counted, then each changed pair is judged once by its final count. A
// new contact that begins and ends within one batch goes 1, 0 and is erased without any delivery.
void PhysicsWorld2D::Impl::Fold() {
  touched.clear();
  for (const RawEvent& e : raw) {
    PairMap& map = MapFor(e.sensor);
    uint64_t key = PairKey(e.a, e.b);
    if (e.begin) {
      if (!slots[e.a].collider || !slots[e.b].collider) continue;
      auto [it, inserted] = map.try_emplace(key);
      Pair& p = it->second;
      // Point, normal and velocity come from the first fixture contact of the pair; later ones
      // only raise the count.
      if (inserted) {
        p.lo = std::min(e.a, e.b);
        p.hi = std::max(e.a, e.b);
        p.fixtureA = e.a;
        p.point = e.point;
        p.normal = e.normal;
        p.relVel = e.relVel;
        ++slots[p.lo].pairs;
        ++slots[p.hi].pairs;
      }
      if (!p.touched) {
        p.touched = true;
        touched.push_back({key, e.sensor});
      }
      ++p.count;
    } else {
      auto it = map.find(key);
      // RemovePairs may have erased the pair before this end arrived.
      if (it == map.end()) continue;
      Pair& p = it->second;
      if (p.count > 0) --p.count;
      if (!p.touched) {
        p.touched = true;
        touched.push_back({key, e.sensor});
      }
    }
  }
  raw.clear();

  for (const Touched& t : touched) {
    PairMap& map = MapFor(t.sensor);
    auto it = map.find(t.key);
    if (it == map.end()) continue;
    Pair& p = it->second;
    p.touched = false;
    Delivery d;
    d.trigger = t.sensor;
    d.key = t.key;
    if (p.isNew && p.count > 0) {
      p.isNew = false;
      d.kind = Delivery::Enter;
      PushBoth(d, p);
      continue;
    }
    // Other fixtures of the two colliders still touch, so for the game the contact goes on.
    if (p.count > 0) continue;
    if (!p.isNew) {
      d.kind = Delivery::Exit;
      if (p.enteredLo) PushSide(d, p, p.lo, p.hi);
      if (p.enteredHi) PushSide(d, p, p.hi, p.lo);
    }
    --slots[p.lo].pairs;
    --slots[p.hi].pairs;
    map.erase(it);
  }

  // Stays go only to objects with a component that listens for them; most drops in a zone have
  // none, and a liquid keeps many pairs touching for seconds.
  auto hears = [this](uint32_t id) {
    // Release removes a collider's pairs before it clears the pointer, so both slots of a pair
    // have a collider here.
    for (const auto& c : slots[id].collider->object().components())
      if (c->HearsTriggerStay() && c->Alive()) return true;
    return false;
  };
  // Pairs that entered just now get a stay as well, queued behind their enter.
  for (auto& [key, p] : trig) {
    Delivery d;
    d.kind = Delivery::Stay;
    d.trigger = true;
    d.key = key;
    if (hears(p.lo)) PushSide(d, p, p.lo, p.hi);
    if (hears(p.hi)) PushSide(d, p, p.hi, p.lo);
  }
}

}  // namespace eng
