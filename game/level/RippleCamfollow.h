#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

class Playercontroller;

// An extra camera pinned to the hero without easing.
class RippleCamfollow : public eng::Component {
 public:
  eng::Handle<eng::Object> Player;
  float Zoffsetvalue = 20;
  eng::Handle<Playercontroller> Playerref;
  static inline eng::Handle<RippleCamfollow> Obj;
  eng::Handle<eng::Camera> Thiscamera;
  eng::Vec3 Targetpos;
  bool Follownow = false;
  float Xvalue = 0;

 protected:
  void Created() override;
  void Started() override;
  void PhysicsStep() override;
};
