#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace eng {

using namespace physics_detail;

void PhysicsWorld2D::Impl::SyncBefore(float dt) {
  const uint64_t now = Object::MoveClock();
  for (auto& recPtr : bodies) {
    BodyRec& rec = *recPtr;
    Object& o = *rec.object;
    b2Body* b = rec.body;
    // Nothing to read when neither the object, its parents nor its colliders' objects moved
    // since the last look (most shapes in a chamber sit still).
    const uint64_t synced = rec.synced;
    rec.synced = now;
    bool moved = o.LastMoved() > synced;
    for (size_t i = 0; !moved && i < rec.colliders.size(); ++i) {
      const Object& co = slots[rec.colliders[i]].collider->object();
      moved = &co != &o && co.LastMoved() > synced;
    }
    if (!moved) {
      if (rec.driven) {
        tap.SetLinearVelocity(b, b2Vec2(0, 0));
        tap.SetAngularVelocity(b, 0);
        rec.driven = false;
      }
      continue;
    }
    if (b->GetType() != b2_dynamicBody) kinDirty = true;
    Vec3 p = o.position();
    Quat q = o.rotation();
    if (!(p == rec.pos) || !(q == rec.rot)) {
      float angle = ZAngle(q);
      switch (b->GetType()) {
        case b2_dynamicBody:
          tap.SetTransform(b, b2Vec2(p.x, p.y), angle);
          tap.SetAwake(b, true);
          break;
        case b2_kinematicBody: {
          b2Vec2 d(p.x - b->GetPosition().x, p.y - b->GetPosition().y);
          // Box2D moves a body at most b2_maxTranslation per step; a longer move (a spawn, a
          // jump to a waypoint) is a teleport, not a push.
          if (d.Length() > 0.9f * b2_maxTranslation) {
            tap.SetTransform(b, b2Vec2(p.x, p.y), angle);
            tap.SetLinearVelocity(b, b2Vec2(0, 0));
            tap.SetAngularVelocity(b, 0);
            rec.driven = false;
            break;
          }
          float da = std::remainder(angle - b->GetAngle(), 2.f * kPi);
          tap.SetLinearVelocity(b, b2Vec2(d.x / dt, d.y / dt));
          tap.SetAngularVelocity(b, da / dt);
          rec.driven = true;
          break;
        }
        case b2_staticBody:
          WakeContacts(b);
          tap.SetTransform(b, b2Vec2(p.x, p.y), angle);
          WakeOverlapping(b);
          break;
      }
      rec.pos = p;
      rec.rot = q;
      rec.angle = angle;
    } else if (rec.driven) {
      tap.SetLinearVelocity(b, b2Vec2(0, 0));
      tap.SetAngularVelocity(b, 0);
      rec.driven = false;
    }
    // Shapes follow a change of scale, and of the place of a collider's object on its body.
    for (size_t i = 0; i < rec.colliders.size(); ++i) {
      uint32_t id = rec.colliders[i];
      Slot& s = slots[id];
      Object& co = s.collider->object();
      bool rebuild = !(co.lossyScale() == s.scale);
      if (!rebuild && &co != rec.object) {
        float ba = ZAngle(q);
        Vec3 cp = co.position();
        Vec2 rp = Rotate(Vec2(cp.x - p.x, cp.y - p.y), std::cos(-ba), std::sin(-ba));
        float ra = ZAngle(co.rotation()) - ba;
        rebuild = Distance(rp, s.relPos) > 1e-5f || std::fabs(std::remainder(ra - s.relAngle, 2.f * kPi)) > 1e-5f;
      }
      if (rebuild) Rebuild(id);
    }
  }
}

void PhysicsWorld2D::Impl::WriteBack() {
  for (auto& recPtr : bodies) {
    BodyRec& rec = *recPtr;
    b2Body* b = rec.body;
    b2BodyType type = b->GetType();
    if (type == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
    if (type == b2_kinematicBody && rec.driven) continue;  // its object is already there
    const b2Vec2& bp = b->GetPosition();
    float ba = b->GetAngle();
    Object& o = *rec.object;
    if (bp.x != rec.pos.x || bp.y != rec.pos.y) {
      o.SetPosition(Vec3(bp.x, bp.y, rec.pos.z));
      rec.pos = o.position();
    }
    if (ba != rec.angle) {
      if (!b->IsFixedRotation()) {
        // Turn about z only, keeping any tilt the object has about x or y.
        o.SetRotation(Quat::AngleZ((ba - rec.angle) * kRad2Deg) * rec.rot);
        rec.rot = o.rotation();
      }
      rec.angle = ba;
    }
    // The object is where the body put it: nothing for the next step to read back.
    if (rec.synced < Object::MoveClock() && o.LastMoved() == Object::MoveClock()) rec.synced = Object::MoveClock();
  }
}

void PhysicsWorld2D::Impl::Step(float dt) {
  Layers();
  Flush();
  SyncBefore(dt);
  Flush();  // shapes rebuilt for a new scale may have changed a body's mass
  if (tap.trace)
    tap.trace->Add(PhysicsTrace::Op::Step, nullptr, {.n = velocityIterations, .m = positionIterations, .f = dt});
  b2.Step(dt, velocityIterations, positionIterations);
  KinematicPass();
  WriteBack();
  Fold();
  RunDeliveries();
}

}  // namespace eng
