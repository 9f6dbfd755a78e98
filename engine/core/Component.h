#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace eng {

class Object;
class World;
class Collider2D;
class Collider3D;
struct Collision2D;
class Routine;

// A behaviour on a scene object. The world calls the hooks below in the order of the engine's
// lifecycle; a component never calls its own hooks.
class Component : public Lived {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  World& world() const;
  const TypeInfo* type() const { return type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const { return on_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Delayed calls by method name, in scaled seconds. They go on while the component is disabled
  // or its object inactive, and die with the component.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float interval);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  // Calls a registered method by name at once (button bindings, animation events).
  void Call(std::string_view method, const MethodArg& arg = {});

  // Timed routines run on this component; they end when its object leaves the hierarchy.
  int StartRoutine(Routine routine);
  void StopRoutine(int id);
  void StopAllRoutines();

 protected:
  friend class World;
  friend class Object;

  // Lifecycle.
  virtual void Created() {}
  virtual void Enabled() {}
  virtual void Started() {}
  // The world calls these on every live component; the first call to a default marks the
  // component as not needing it, so most components (colliders, bodies, pictures, every drop's
  // parts) cost nothing per frame afterwards. An override must not call these defaults.
  virtual void PhysicsStep() { DropHook(kPhysicsStepHook); }
  virtual void Frame() { DropHook(kFrameHook); }
  virtual void AfterFrame() { DropHook(kAfterFrameHook); }
  virtual void Disabled() {}
  virtual void Destroyed() {}

 public:
  // Contacts, touches and particles, delivered by the engine's services.
  virtual void TriggerEnter(Collider2D& /*other*/) {}
  // Sent every physics step while overlapping, to components that override it (the first call
  // to this default marks the component as not listening; an override must not call it).
  virtual void TriggerStay(Collider2D& /*other*/) { hearsTriggerStay_ = false; }
  bool HearsTriggerStay() const { return hearsTriggerStay_; }
  virtual void TriggerExit(Collider2D& /*other*/) {}
  virtual void CollisionEnter(const Collision2D& /*collision*/) {}
  virtual void CollisionExit(const Collision2D& /*collision*/) {}
  // Touch areas ("3D colliders") that are triggers report the touch areas entering them.
  virtual void TriggerEnter3D(Collider3D& /*other*/) {}
  virtual void TriggerExit3D(Collider3D& /*other*/) {}
  virtual void PointerDown() {}
  virtual void PointerDrag() {}
  virtual void PointerUp() {}
  virtual void ParticleCollision(Object& /*other*/) {}
  // Once the content file holding this component is built and its references resolved, before
  // anything runs: checks what needs the whole tree (paths below the object, methods of its
  // other components). Throwing FieldError stops the load; the message gets the file and path.
  virtual void ContentLoaded() {}

 private:
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool on_ = false;       // Enabled has run and Disabled has not since
  bool started_ = false;
  bool destroying_ = false;
  bool queuedForDestroy_ = false;
  bool hearsTriggerStay_ = true;  // until the default TriggerStay has run once
  static constexpr uint8_t kPhysicsStepHook = 1, kFrameHook = 2, kAfterFrameHook = 4;
  uint8_t hooks_ = kPhysicsStepHook | kFrameHook | kAfterFrameHook;  // those not yet found empty
  void DropHook(uint8_t hook);  // in World.cpp: also clears the world's copy
  size_t liveIndex_ = 0;
};

}  // namespace eng
