#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class PhysicsWorld2D;
namespace physics_detail {
struct BodyRec;
}

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A body in the 2D physics world. Its colliders are the Collider2D components on its object and
// on descendants that have no nearer body of their own.
//
// Dynamic bodies are moved by the world, and their object follows after each step. Kinematic
// bodies follow their object: one moved by code, an animation or a tween gets the velocity that
// takes it there in one step, so it pushes dynamic bodies as a moving body does. Setting the
// object's transform of a dynamic body teleports it.
//
// The fields are what content files set; at run time change them through the setters.
class Rigidbody2D : public Component {
 public:
  BodyType bodyType = BodyType::Dynamic;
  float gravityScale = 1.f;
  float mass = 1.f;
  bool useAutoMass = false;  // true: the mass comes from the colliders' densities
  float linearDrag = 0.f;
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  bool simulated = true;

  void SetBodyType(BodyType type);
  void SetGravityScale(float scale);
  void SetMass(float m);
  void SetUseAutoMass(bool on);
  void SetLinearDrag(float d);
  void SetAngularDrag(float d);
  void SetFreezeRotation(bool on);
  // A body that is not simulated is out of the world with its colliders (they send their exits).
  void SetSimulated(bool on);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  // The mass the world uses (the densities' total with useAutoMass).
  float GetMass() const;
  Vec2 position() const;  // the body's place in the world
  float rotation() const;  // degrees

  // Forces act through the next step; impulses change the velocity at once. Only dynamic bodies
  // respond.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }
  void AddImpulseAtPosition(Vec2 impulse, Vec2 worldPoint) {
    AddForceAtPosition(impulse, worldPoint, ForceMode2D::Impulse);
  }
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void Sleep();
  void WakeUp();

  // In the physics world now (enabled, object active, simulated).
  bool inWorld() const { return rec_ != nullptr && simulated; }

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  friend class PhysicsWorld2D;
  PhysicsWorld2D* physics_ = nullptr;
  physics_detail::BodyRec* rec_ = nullptr;
  Vec2 savedVelocity_;  // kept while out of the world
  float savedAngularVelocity_ = 0;
};

}  // namespace eng
