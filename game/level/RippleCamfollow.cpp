#include "game/level/RippleCamfollow.h"

#include "engine/core/FieldTypes.h"
#include "game/level/Playercontroller.h"

PE_COMPONENT(RippleCamfollow, eng::Component) {
  t.Field("Player", &RippleCamfollow::Player);
  t.Field("Zoffsetvalue", &RippleCamfollow::Zoffsetvalue);
  t.Field("Playerref", &RippleCamfollow::Playerref);
  t.Field("Thiscamera", &RippleCamfollow::Thiscamera);
  t.Field("Targetpos", &RippleCamfollow::Targetpos);
  t.Field("Follownow", &RippleCamfollow::Follownow);
  t.Field("Xvalue", &RippleCamfollow::Xvalue);
}

void RippleCamfollow::Created() {
  Obj = this;
  if (!Player && Playercontroller::Obj) {
    Playerref = Playercontroller::Obj;
    Player = &Playercontroller::Obj->object();
  }
}

void RippleCamfollow::Started() {
  Follownow = true;
  if (Thiscamera) Thiscamera->orthographicSize = 1;
  if (Player) {
    eng::Vec3 p = object().position();
    p.x = Player->position().x;
    object().SetPosition(p);
  }
}

void RippleCamfollow::PhysicsStep() {
  if (!Follownow || !Player) return;
  eng::Vec3 hero = Player->position();
  Targetpos = {hero.x + Xvalue, hero.y, hero.z - Zoffsetvalue};
  object().SetPosition(Targetpos);
}
