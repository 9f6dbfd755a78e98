/*
 * Copies one zone's framing values to the hero and the level camera when an object tagged Player
 * enters. The camera then eases to the new x offset and zoom in its own physics step, so nothing
 * jumps here.
 */
#include "game/level/CamTrigger.h"

#include "engine/core/FieldTypes.h"
#include "engine/physics/Collider2D.h"
#include "game/level/Camfollow.h"
#include "game/level/Playercontroller.h"

PE_COMPONENT(CamTrigger, eng::Component) {
  t.Field("AssingPlayerSpeed", &CamTrigger::AssingPlayerSpeed);
  t.Field("PlayerSpeed", &CamTrigger::PlayerSpeed);
  t.Field("Cameraorthographicvalue", &CamTrigger::Cameraorthographicvalue);
  t.Field("Cameraoffsetvalue", &CamTrigger::Cameraoffsetvalue);
  t.Field("Yvalue", &CamTrigger::Yvalue);
}

void CamTrigger::TriggerEnter(eng::Collider2D& other) {
  if (other.object().tag != "Player") return;
  // Once per level: the zone switches itself off.
  if (auto* own = GetComponent<eng::Collider2D>()) own->SetEnabled(false);
  Playercontroller* hero = other.object().GetComponent<Playercontroller>();
  // Falls back to the registered hero when the entering object carries the tag but not the
  // controller.
  if (!hero) hero = Playercontroller::Obj.get();
  if (hero) hero->Cameraoffsetvalue = Cameraoffsetvalue;
  if (Camfollow* cam = Camfollow::Obj.get()) {
    cam->Xoffsetvalue = Cameraoffsetvalue;
    cam->Cameraorthographicsizevalue = Cameraorthographicvalue;
    cam->Yvalue = Yvalue;
  }
  // With AssingPlayerSpeed off the hero keeps its current speed.
  if (AssingPlayerSpeed && hero) hero->Assignspeedvalue = PlayerSpeed;
}
