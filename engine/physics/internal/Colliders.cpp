/*
 * Keeps Box2D bodies and fixtures in step with the colliders on game objects. An enabled collider
 * gets a slot id and waits in `pending`; Flush then homes it, which finds or makes its body and
 * builds fixtures from its pieces. Leaving runs the other way: contact pairs first, then fixtures,
 * then a body made for that collider alone. Fixtures carry the slot id in their user data, which
 * leads contact callbacks back to the collider. Mass changes are only flagged along the way and
 * applied at the end of Flush.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace eng {

using namespace physics_detail;

uint32_t PhysicsWorld2D::Impl::Register(Collider2D& c) {
  uint32_t id;
  if (!freeIds.empty()) {
    id = freeIds.back();
    freeIds.pop_back();
  } else {
    id = uint32_t(slots.size());
    slots.emplace_back();
  }
  // Taken after emplace_back, which may move the whole vector. Raising `gen` makes deliveries
  // stamped for an earlier holder of this id fail Valid.
  Slot& s = slots[id];
  s.collider = &c;
  ++s.gen;
  return id;
}

void PhysicsWorld2D::Impl::Release(uint32_t id) {
  // Exit calls made in here can run game code that registers colliders and so moves `slots`; the
  // reference below is therefore taken afterwards.
  ColliderLeaves(id);
  Slot& s = slots[id];
  s.collider = nullptr;
  ++s.gen;
  s.pending = false;
  freeIds.push_back(id);
}

void PhysicsWorld2D::Impl::MarkPending(uint32_t id) {
  Slot& s = slots[id];
  if (s.pending) return;
  s.pending = true;
  pending.push_back(id);
}

void PhysicsWorld2D::Impl::ColliderEnabled(Collider2D& c) {
  // Id 0 means not registered yet. A collider that has an id keeps it, and gets its body only at
  // the next Flush.
  if (!c.id_) c.id_ = Register(c);
  MarkPending(c.id_);
}

void PhysicsWorld2D::Impl::ColliderLeaves(uint32_t id) {
  Slot& s = slots[id];
  s.pending = false;
  // Pairs go before fixtures. Destroying a touching fixture makes Box2D report an end of contact,
  // and Fold drops that event because the pair is no longer there.
  RemovePairs(id);
  Unhome(id);
  RunDeliveries();  // outside a delivery the exits go out now; inside, after the current call
}

void PhysicsWorld2D::Impl::Flush() {
  if (!pending.empty()) {
    // Homing runs no game code, so the list cannot change under the loop.
    for (size_t i = 0; i < pending.size(); ++i) Home(pending[i]);
    pending.clear();
  }
  // Comes after homing, since building or destroying fixtures on a Rigidbody2D's body flags its
  // mass. Five colliders added to one body cost one ApplyMass here, not five.
  if (anyMassDirty) {
    anyMassDirty = false;
    for (auto& rec : bodies)
      if (rec->massDirty) ApplyMass(*rec);
  }
}

void PhysicsWorld2D::Impl::Home(uint32_t id) {
  Slot& s = slots[id];
  // The flag decides, not the list. ColliderLeaves clears the flag but leaves the id listed, so an
  // id marked again may be listed twice; the second visit ends here.
  if (!s.pending) return;
  s.pending = false;
  Collider2D* c = s.collider;
  if (!c || !c->IsActiveAndEnabled()) return;
  BodyRec* want = NearestBody(c->object());
  // Stays put if its nearest body is unchanged, or if there is still none and it already has a
  // body of its own. Otherwise it moves, and its fixtures are rebuilt on the new body.
  if (s.body && ((want && s.body == want) || (!want && s.ownBody))) return;
  Unhome(id);
  if (!want) {
    want = NewBody(c->object(), nullptr);
    s.ownBody = true;
  }
  s.body = want;
  want->colliders.push_back(id);
  BuildFixtures(id);
}

void PhysicsWorld2D::Impl::Unhome(uint32_t id) {
  Slot& s = slots[id];
  BodyRec* rec = s.body;
  if (!rec) return;
  DestroyFixtures(s, *rec);
  std::erase(rec->colliders, id);
  s.body = nullptr;
  // The body existed for this collider only, so it goes too, after the slot has let go of it.
  if (s.ownBody) {
    s.ownBody = false;
    DeleteBody(rec);
  }
}

void PhysicsWorld2D::Impl::DestroyFixtures(Slot& s, BodyRec& rec) {
  if (s.fixtures.empty()) return;
  kinDirty = true;
  // Bodies resting on the shape fall once it is gone, even if they had gone to sleep on it.
  for (b2ContactEdge* e = rec.body->GetContactList(); e; e = e->next) tap.SetAwake(e->other, true);
  for (b2Fixture* f : s.fixtures) {
    if (tap.trace)
      tap.trace->DestroyFixture(rec.body, f);
    else
      rec.body->DestroyFixture(f);
  }
  s.fixtures.clear();
  if (rec.rb) {
    rec.massDirty = true;
    anyMassDirty = true;
  }
}

// Replaces the fixtures but keeps the pairs and `gen`. If the old contact's end and the new one's
// begin reach the same Fold, the count goes 1, 0, 1 and neither an exit nor an enter is sent.
void PhysicsWorld2D::Impl::Rebuild(uint32_t id) {
  Slot& s = slots[id];
  if (!s.body) return;
  DestroyFixtures(s, *s.body);
  BuildFixtures(id);
}

void PhysicsWorld2D::Impl::BuildFixtures(uint32_t id) {
  Slot& s = slots[id];
  Collider2D& c = *s.collider;
  BodyRec& rec = *s.body;
  Object& co = c.object();
  s.scale = co.lossyScale();
  float relAngle = 0;
  Vec2 relPos;
  if (&co != rec.object) {
    // Brings the collider's place into the body's frame by undoing the body's turn. With the body
    // at (10, 0) turned 90 degrees and the collider's object at (10, 2), the offset (0, 2) becomes
    // (2, 0).
    Vec3 bp = rec.object->position();
    float ba = ZAngle(rec.object->rotation());
    Vec3 cp = co.position();
    relPos = Rotate(Vec2(cp.x - bp.x, cp.y - bp.y), std::cos(-ba), std::sin(-ba));
    relAngle = ZAngle(co.rotation()) - ba;
  }
  // SyncBefore compares these and the scale with the current ones to decide on a Rebuild.
  s.relPos = relPos;
  s.relAngle = relAngle;
  float rc = std::cos(relAngle), rs = std::sin(relAngle);
  auto T = [&](Vec2 v) { return B(Rotate(v, rc, rs) + relPos); };
  // Box2D asserts on shapes it cannot compute, as sizes near a float's limit make; nothing in a
  // chamber comes near a thousand kilometres.
  auto reachable = [](b2Vec2 v) { return std::fabs(v.x) <= 1e6f && std::fabs(v.y) <= 1e6f; };

  pieces.clear();
  c.BuildPieces(Vec2(s.scale.x, s.scale.y), pieces);
  b2FixtureDef fd;
  fd.friction = std::max(0.f, c.friction);
  fd.restitution = std::max(0.f, c.bounciness);
  fd.density = std::max(0.f, c.density);
  fd.isSensor = c.isTrigger;
  fd.userData.pointer = id;
  int made = 0;
  for (const Collider2D::Piece& p : pieces) {
    b2CircleShape circle;
    b2PolygonShape poly;
    b2EdgeShape edge;
    switch (p.kind) {
      case Collider2D::Piece::Circle:
        // Written as a negated test so that a NaN radius is refused too. Here `continue` leaves
        // the switch and skips the whole piece.
        if (!(p.radius > b2_linearSlop && p.radius <= 1e6f && reachable(T(p.center)))) continue;
        circle.m_p = T(p.center);
        circle.m_radius = p.radius;
        fd.shape = &circle;
        break;
      case Collider2D::Piece::Polygon: {
        if (p.points.size() < 3 || p.points.size() > size_t(b2_maxPolygonVertices)) continue;
        // The absolute value accepts either winding; poly.Set orders the corners itself.
        if (std::fabs(physics_detail::SignedArea(p.points)) < b2_linearSlop * b2_linearSlop) continue;
        // Box2D welds corners closer than this and would put a default box in place of the rest.
        bool shortEdge = false;
        for (size_t i = 0; i < p.points.size(); ++i)
          shortEdge |= Distance(p.points[i], p.points[(i + 1) % p.points.size()]) <= b2_linearSlop;
        if (shortEdge) continue;
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < p.points.size(); ++i) v[i] = T(p.points[i]);
        if (!std::all_of(v, v + p.points.size(), reachable)) continue;
        poly.Set(v, int32(p.points.size()));
        fd.shape = &poly;
        break;
      }
      case Collider2D::Piece::Segment:
        if (p.points.size() != 2 || Distance(p.points[0], p.points[1]) <= b2_linearSlop) continue;
        if (!reachable(T(p.points[0])) || !reachable(T(p.points[1]))) continue;
        edge.SetTwoSided(T(p.points[0]), T(p.points[1]));
        fd.shape = &edge;
        break;
    }
    // Box2D clones the shape into the fixture, so the local shapes may end with this pass of the
    // loop.
    s.fixtures.push_back(tap.trace ? tap.trace->CreateFixture(rec.body, fd, LayerOf(c)) : rec.body->CreateFixture(&fd));
    ++made;
  }
  // Such a collider stays on its body without fixtures. The flag keeps each later rebuild from
  // warning again.
  if (made == 0 && !s.warnedEmpty) {
    s.warnedEmpty = true;
    LogWarning("physics: the " + std::string(c.type() ? c.type()->name : "collider") + " on " +
               co.Path() + " has no usable shape (too few points, too small, too flat or too large)");
  }
  if (rec.rb) {
    rec.massDirty = true;
    anyMassDirty = true;
  }
  kinDirty = true;
  // A new shape under sleeping bodies wakes them so that they feel it.
  WakeOverlapping(rec.body);
}

}  // namespace eng
