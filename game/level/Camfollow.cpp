/*
 * Follows the hero in the physics step, moving position, x offset and zoom a little towards their
 * goals each time. Other classes steer it by writing the goal fields, while Xvalue and valuenew
 * hold how far the easing has come. Following starts with GetPlayer and pauses while Follownow is
 * false. The liquid's material is swapped on request, apart from the following.
 */
#include "game/level/Camfollow.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "game/level/Playercontroller.h"

PE_COMPONENT(Camfollow, eng::Component) {
  t.Field("Player", &Camfollow::Player);
  t.Field("Zoffsetvalue", &Camfollow::Zoffsetvalue);
  t.Field("Xoffsetvalue", &Camfollow::Xoffsetvalue);
  t.Field("Cameraorthographicsizevalue", &Camfollow::Cameraorthographicsizevalue);
  t.Field("Playerref", &Camfollow::Playerref);
  t.Field("Watercamera", &Camfollow::Watercamera);
  t.Field("Thiscamera", &Camfollow::Thiscamera);
  t.Field("Meshforlavaparticle", &Camfollow::Meshforlavaparticle);
  t.Field("Lavasmokemat", &Camfollow::Lavasmokemat);
  t.Field("AcidMat", &Camfollow::AcidMat);
  t.Field("Water", &Camfollow::Water);
  t.Field("CelebrationEffect", &Camfollow::CelebrationEffect);
  t.Field("Targetpos", &Camfollow::Targetpos);
  t.Field("Follownow", &Camfollow::Follownow);
  t.Field("speed", &Camfollow::speed);
  t.Field("valuenew", &Camfollow::valuenew);
  t.Field("Xvalue", &Camfollow::Xvalue);
  t.Field("Yvalue", &Camfollow::Yvalue);
  t.Method("Changelavacolor", &Camfollow::Changelavacolor);
  t.Method("ChangeAccidColor", &Camfollow::ChangeAccidColor);
  t.Method("ChangeWaterColor", &Camfollow::ChangeWaterColor);
  t.Method("ShowCelebrationEffect", &Camfollow::ShowCelebrationEffect);
}

void Camfollow::Created() {
  Obj = this;
  if (CelebrationEffect) CelebrationEffect->SetActive(false);
}

// Binds the camera to a hero and turns following on. Only x is snapped to the hero; y and z are
// left to the easing in PhysicsStep.
void Camfollow::GetPlayer(Playercontroller* hero) {
  if (!hero) return;
  Playerref = hero;
  Player = &hero->object();
  // This size holds until the next physics step writes valuenew over it.
  if (Thiscamera) Thiscamera->orthographicSize = 1;
  eng::Vec3 p = object().position();
  p.x = Player->position().x;
  object().SetPosition(p);
  Follownow = true;
}

void Camfollow::PhysicsStep() {
  if (!Follownow || !Player) return;
  const float dt = world().time().deltaTime;
  eng::Vec3 hero = Player->position();
  // The offset is subtracted, so a hero at z 0 with an offset of 20 gives a camera goal at z -20.
  Targetpos = hero - eng::Vec3{0, 0, Zoffsetvalue};
  Xvalue = eng::Approach(Xvalue, Xoffsetvalue, dt);
  valuenew = eng::Approach(valuenew, Cameraorthographicsizevalue, 2 * dt);
  if (Thiscamera) Thiscamera->orthographicSize = valuenew;
  if (Watercamera) Watercamera->orthographicSize = valuenew;
  // The mesh is scaled with the zoom: a size of 10 gives a scale of 20 on each axis.
  if (Meshforlavaparticle)
    Meshforlavaparticle->object().SetLocalScale({valuenew * 2, valuenew * 2, valuenew * 2});

  eng::Vec3 goal{Targetpos.x + Xvalue, Targetpos.y + Yvalue, Targetpos.z};
  float heroSpeed = Playerref ? Playerref->Assignspeedvalue : 0;
  if (heroSpeed <= 0) {
    object().SetPosition(eng::Approach(object().position(), goal, 2 * dt));
  } else {
    // The follow speed itself is eased, so a change of hero speed does not jerk the camera. A hero
    // speed of 2 makes it head for 10.
    speed = eng::Approach(speed, heroSpeed * 5, 0.1f * dt);
    object().SetPosition(eng::Approach(object().position(), goal, speed * dt));
  }
}

void Camfollow::SetLiquid(const std::shared_ptr<eng::Material>& material) {
  // A missing mesh or material leaves the current look in place.
  if (Meshforlavaparticle && material) Meshforlavaparticle->SetSharedMaterial(material);
}

void Camfollow::Changelavacolor() { SetLiquid(Lavasmokemat); }
void Camfollow::ChangeAccidColor() { SetLiquid(AcidMat); }
void Camfollow::ChangeWaterColor() { SetLiquid(Water); }

void Camfollow::ShowCelebrationEffect() {
  if (CelebrationEffect) CelebrationEffect->SetActive(true);
}
