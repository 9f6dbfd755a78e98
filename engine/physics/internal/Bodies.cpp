/*
 * Creates and removes the Box2D bodies behind Rigidbody2D components and keeps their mass and
 * their neighbours' wakefulness right. Each body has a BodyRec that `bodies` owns, linked from the
 * component's rec_ and the body's user data. Enabling or disabling a component marks the colliders
 * concerned as pending, to be attached to a new home later, so mass is marked dirty rather than
 * computed at once.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

}  // namespace

// Gives the turn about z in radians. For a quarter turn z = w = 0.7071, so this is atan2(1, 0), or
// 90 degrees; a turn about y alone gives 0.
float ZAngle(Quat q) {
  return std::atan2(2.f * (q.w * q.z + q.x * q.y), 1.f - 2.f * (q.x * q.x + q.z * q.z));
}

// A null `rb` makes a static body, for colliders without a Rigidbody2D.
BodyRec* PhysicsWorld2D::Impl::NewBody(Object& o, Rigidbody2D* rb) {
  b2BodyDef def;
  Vec3 p = o.position();
  Quat q = o.rotation();
  float angle = ZAngle(q);
  def.position = b2Vec2(p.x, p.y);
  def.angle = angle;
  if (rb) {
    def.type = ToB2(rb->bodyType);
    def.gravityScale = rb->gravityScale;
    def.linearDamping = std::max(0.f, rb->linearDrag);
    def.angularDamping = std::max(0.f, rb->angularDrag);
    def.fixedRotation = rb->freezeRotation;
    def.enabled = rb->simulated;
    if (def.type != b2_staticBody) {
      def.linearVelocity = B(rb->savedVelocity_);
      def.angularVelocity = rb->savedAngularVelocity_ * kDeg2Rad;
    }
  } else {
    def.type = b2_staticBody;
  }
  auto rec = std::make_unique<BodyRec>();
  rec->object = &o;
  rec->rb = rb;
  rec->pos = p;
  rec->rot = q;
  rec->angle = angle;
  rec->synced = Object::MoveClock();
  // The record lives on the heap, so this address stays good when `bodies` grows or is reordered.
  def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
  rec->body = tap.trace ? tap.trace->CreateBody(b2, def) : b2.CreateBody(&def);
  rec->index = bodies.size();
  BodyRec* raw = rec.get();
  bodies.push_back(std::move(rec));
  return raw;
}

void PhysicsWorld2D::Impl::DeleteBody(BodyRec* rec) {
  kinDirty = true;
  // Must come before the destruction, which takes the contact list with it.
  WakeContacts(rec->body);
  if (tap.trace)
    tap.trace->DestroyBody(b2, rec->body);
  else
    b2.DestroyBody(rec->body);
  // The last record fills the gap: deleting index 1 of 5 moves record 4 to 1 and corrects its
  // index. pop_back then frees `rec`.
  size_t i = rec->index;
  if (i + 1 != bodies.size()) {
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
}

void PhysicsWorld2D::Impl::BodyEnabled(Rigidbody2D& rb) {
  if (rb.rec_) return;
  BodyRec* rec = NewBody(rb.object(), &rb);
  rb.rec_ = rec;
  rec->massDirty = true;
  anyMassDirty = true;
  // Colliders below that belong to a farther body, or to none, now belong to this one.
  for (Collider2D* c : rb.object().GetComponentsInChildren<Collider2D>())
    if (c->id_ && slots[c->id_].body) MarkPending(c->id_);
}

void PhysicsWorld2D::Impl::BodyDisabled(Rigidbody2D& rb) {
  BodyRec* rec = rb.rec_;
  if (!rec) return;
  // A static body has no velocity, so an earlier saved one is kept.
  if (rec->body->GetType() != b2_staticBody) {
    rb.savedVelocity_ = V(rec->body->GetLinearVelocity());
    rb.savedAngularVelocity_ = rec->body->GetAngularVelocity() * kRad2Deg;
  }
  // Its colliders look for another home (a body farther up, or a static one of their own).
  for (uint32_t id : rec->colliders) {
    Slot& s = slots[id];
    s.fixtures.clear();  // destroyed with the body
    s.body = nullptr;
    MarkPending(id);
  }
  rec->colliders.clear();
  rb.rec_ = nullptr;
  DeleteBody(rec);
}

void PhysicsWorld2D::Impl::ApplyMass(BodyRec& rec) {
  rec.massDirty = false;
  Rigidbody2D* rb = rec.rb;
  b2Body* b = rec.body;
  if (!rb || b->GetType() != b2_dynamicBody) return;
  tap.ResetMassData(b);
  if (rb->useAutoMass) return;
  float want = std::max(rb->mass, 1e-4f);
  b2MassData md;
  b->GetMassData(&md);
  b2Vec2 c = md.center;
  float cc = b2Dot(c, c);
  float iCenter = 0;
  // Inertia is taken to the centre of mass, scaled with the mass, then moved back to the body
  // origin. With mass 2, I 5, cc 1 and want 4: (5 - 2) * 2 = 6, then 6 + 4 * 1 = 10.
  if (md.mass > 0 && !b->IsFixedRotation()) iCenter = (md.I - md.mass * cc) * (want / md.mass);
  md.mass = want;
  md.I = iCenter + want * cc;
  tap.SetMassData(b, md);
}

void PhysicsWorld2D::Impl::WakeContacts(b2Body* b) {
  for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) tap.SetAwake(e->other, true);
}

// Searches by bounding box, so near neighbours wake too, not only touching ones. The body must be
// enabled, as the fixtures of a disabled one have no boxes.
void PhysicsWorld2D::Impl::WakeOverlapping(b2Body* b) {
  struct Waker : b2QueryCallback {
    PhysicsTap* tap;
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() == b2_dynamicBody) tap->SetAwake(f->GetBody(), true);
      return true;
    }
  } waker;
  waker.tap = &tap;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) b2.QueryAABB(&waker, f->GetAABB(i));
}

// Starts at the object itself and climbs; a Rigidbody2D without a record is passed over.
BodyRec* PhysicsWorld2D::Impl::NearestBody(Object& o) {
  for (Object* p = &o; p; p = p->parent())
    for (auto& c : p->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->rec_) return rb->rec_;
  return nullptr;
}

}  // namespace eng
