/*
 * Keeps a component's physics settings and passes them on to its Box2D body while it has one.
 * Enabled and Disabled have the physics world create and remove the body record rec_; without it,
 * setters only store their value, which the next body is built from. Changes to the body go
 * through the tap, so that an attached trace sees them. Angles are degrees here and radians in
 * Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace eng {

namespace {
b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
}  // namespace

// physics_ stays null in a World without physics; rec_ is then never set and the setters only
// store.
void Rigidbody2D::Enabled() {
  physics_ = PhysicsWorld2D::Of(world());
  if (physics_) physics_->impl().BodyEnabled(*this);
}

void Rigidbody2D::Disabled() {
  if (physics_) physics_->impl().BodyDisabled(*this);
}

void Rigidbody2D::SetBodyType(BodyType type) {
  if (bodyType == type) return;
  bodyType = type;
  if (!rec_) return;
  b2BodyType t = type == BodyType::Kinematic ? b2_kinematicBody
                 : type == BodyType::Static  ? b2_staticBody
                                             : b2_dynamicBody;
  physics_->impl().tap.SetType(rec_->body, t);
  physics_->impl().kinDirty = true;
  rec_->driven = false;
  // Box2D recomputes the mass from the fixtures when the type changes, so the configured mass must
  // be put back afterwards.
  physics_->impl().ApplyMass(*rec_);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale = scale;
  if (rec_) {
    physics_->impl().tap.SetGravityScale(rec_->body, scale);
    physics_->impl().tap.SetAwake(rec_->body, true);
  }
}

void Rigidbody2D::SetMass(float m) {
  mass = m;
  if (rec_) physics_->impl().ApplyMass(*rec_);
}

void Rigidbody2D::SetUseAutoMass(bool on) {
  useAutoMass = on;
  if (rec_) physics_->impl().ApplyMass(*rec_);
}

void Rigidbody2D::SetLinearDrag(float d) {
  linearDrag = d;
  // The field keeps the value as given and only the body gets the clamped one: -1 is stored as -1
  // but damps as 0.
  if (rec_) physics_->impl().tap.SetLinearDamping(rec_->body, std::max(0.f, d));
}

void Rigidbody2D::SetAngularDrag(float d) {
  angularDrag = d;
  if (rec_) physics_->impl().tap.SetAngularDamping(rec_->body, std::max(0.f, d));
}

void Rigidbody2D::SetFreezeRotation(bool on) {
  freezeRotation = on;
  if (!rec_) return;
  physics_->impl().tap.SetFixedRotation(rec_->body, on);
  // SetFixedRotation also makes Box2D recompute the mass, which would lose the configured one.
  physics_->impl().ApplyMass(*rec_);
}

// The body and rec_ remain while not simulated, so the getters still read the body and only
// inWorld tells the difference.
void Rigidbody2D::SetSimulated(bool on) {
  if (simulated == on) return;
  simulated = on;
  if (!rec_) return;
  auto& im = physics_->impl();
  if (!on) {
    // Its colliders stop touching anything: they report their exits like disabled ones.
    for (uint32_t id : rec_->colliders) im.RemovePairs(id);
    im.tap.SetEnabled(rec_->body, false);
    im.kinDirty = true;
    // Comes last, so the body is already disabled when the exits reach component code.
    im.RunDeliveries();
  } else {
    im.tap.SetEnabled(rec_->body, true);
    im.kinDirty = true;
    im.tap.SetAwake(rec_->body, true);
  }
}

Vec2 Rigidbody2D::velocity() const {
  if (!rec_) return savedVelocity_;
  b2Vec2 v = rec_->body->GetLinearVelocity();
  return {v.x, v.y};
}

// Without a body the value waits in savedVelocity_, and NewBody starts the next non-static body
// with it.
void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!rec_) {
    savedVelocity_ = v;
    return;
  }
  rec_->driven = false;
  physics_->impl().tap.SetLinearVelocity(rec_->body, B(v));
  // A zero velocity does not wake a sleeping body.
  if (v.x != 0 || v.y != 0) physics_->impl().tap.SetAwake(rec_->body, true);
}

float Rigidbody2D::angularVelocity() const {
  return rec_ ? rec_->body->GetAngularVelocity() * kRad2Deg : savedAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!rec_) {
    savedAngularVelocity_ = degreesPerSecond;
    return;
  }
  rec_->driven = false;
  physics_->impl().tap.SetAngularVelocity(rec_->body, degreesPerSecond * kDeg2Rad);
}

// Flush comes first so that the mass takes in pending changes. Kinematic and static bodies report
// 0, whatever the mass field says; without a body the field itself is returned.
float Rigidbody2D::GetMass() const {
  if (!rec_) return mass;
  physics_->impl().Flush();
  return rec_->body->GetType() == b2_dynamicBody ? rec_->body->GetMass() : 0.f;
}

Vec2 Rigidbody2D::position() const {
  if (!rec_) {
    Vec3 p = object().position();
    return {p.x, p.y};
  }
  b2Vec2 p = rec_->body->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  return rec_ ? rec_->body->GetAngle() * kRad2Deg : ZAngle(object().rotation()) * kRad2Deg;
}

// Without a body the force is dropped, not kept for later as a velocity is.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!rec_) return;
  physics_->impl().Flush();  // the mass must include colliders added since the last step
  if (mode == ForceMode2D::Impulse)
    physics_->impl().tap.ApplyImpulseToCenter(rec_->body, B(force));
  else
    physics_->impl().tap.ApplyForceToCenter(rec_->body, B(force));
}

// The point is in world coordinates; away from the centre of mass the force also turns the body.
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (!rec_) return;
  physics_->impl().Flush();
  if (mode == ForceMode2D::Impulse)
    physics_->impl().tap.ApplyImpulse(rec_->body, B(force), B(worldPoint));
  else
    physics_->impl().tap.ApplyForce(rec_->body, B(force), B(worldPoint));
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!rec_) return;
  physics_->impl().Flush();
  if (mode == ForceMode2D::Impulse)
    physics_->impl().tap.ApplyAngularImpulse(rec_->body, torque);
  else
    physics_->impl().tap.ApplyTorque(rec_->body, torque);
}

// False without a body, so IsSleeping is true for a component that is out of the world.
bool Rigidbody2D::IsAwake() const { return rec_ && rec_->body->IsAwake(); }

void Rigidbody2D::Sleep() {
  if (rec_) physics_->impl().tap.SetAwake(rec_->body, false);
}

void Rigidbody2D::WakeUp() {
  if (rec_) physics_->impl().tap.SetAwake(rec_->body, true);
}

PE_COMPONENT(Rigidbody2D, eng::Component) {
  t.Field("bodyType", &Rigidbody2D::bodyType);
  t.Field("gravityScale", &Rigidbody2D::gravityScale);
  t.Field("mass", &Rigidbody2D::mass);
  t.Field("useAutoMass", &Rigidbody2D::useAutoMass);
  t.Field("linearDrag", &Rigidbody2D::linearDrag);
  t.Field("angularDrag", &Rigidbody2D::angularDrag);
  t.Field("freezeRotation", &Rigidbody2D::freezeRotation);
  t.Field("simulated", &Rigidbody2D::simulated);
  t.Method("WakeUp", &Rigidbody2D::WakeUp);
  t.Method("Sleep", &Rigidbody2D::Sleep);
}

}  // namespace eng
