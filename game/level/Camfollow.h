#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class Playercontroller;

// The level camera: eases after the hero towards the zoom and framing hints of the current
// walk, keeps the second camera and the liquid mesh at its zoom, and picks the liquid's look.
class Camfollow : public eng::Component {
 public:
  eng::Handle<eng::Object> Player;
  float Zoffsetvalue = 20;
  float Xoffsetvalue = 0;
  float Cameraorthographicsizevalue = 10;
  eng::Handle<Playercontroller> Playerref;
  static inline eng::Handle<Camfollow> Obj;
  eng::Handle<eng::Camera> Watercamera;
  eng::Handle<eng::Camera> Thiscamera;
  eng::Handle<eng::MeshRenderer> Meshforlavaparticle;
  std::shared_ptr<eng::Material> Lavasmokemat;
  std::shared_ptr<eng::Material> AcidMat;
  std::shared_ptr<eng::Material> Water;
  eng::Handle<eng::Object> CelebrationEffect;
  eng::Vec3 Targetpos;
  bool Follownow = false;
  float speed = 0;
  float valuenew = 0;  // current camera size
  float Xvalue = 0;    // current x offset
  float Yvalue = 0;

  void GetPlayer(Playercontroller* hero);
  void Changelavacolor();
  void ChangeAccidColor();
  void ChangeWaterColor();
  void ShowCelebrationEffect();

 protected:
  void Created() override;
  void PhysicsStep() override;

 private:
  void SetLiquid(const std::shared_ptr<eng::Material>& material);
};
