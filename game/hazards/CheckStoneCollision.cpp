/*
 * Reacts to a colliding object named "Laser" by shortening it, hiding the marker, playing the clip
 * and switching off the laser's collider. Other bodies are ignored.
 */
#include "game/hazards/CheckStoneCollision.h"

#include "engine/core/FieldTypes.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/hazards/HeroLink.h"

PE_COMPONENT(CheckStoneCollision, eng::Component) {
  t.Field("DisableObj", &CheckStoneCollision::DisableObj);
  t.Field("clip", &CheckStoneCollision::clip);
}

void CheckStoneCollision::ContentLoaded() {
  // Checked at load because the collision handler uses `DisableObj` without testing it.
  if (!DisableObj) throw eng::FieldError("CheckStoneCollision needs DisableObj, the object it removes");
}

void CheckStoneCollision::CollisionEnter(const eng::Collision2D& collision) {
  eng::Object& laser = collision.object();
  if (laser.name != "Laser") return;
  // Sets the scale outright, so a second strike would not shorten the beam again.
  laser.SetLocalScale({1, kCutLength, 1});
  DisableObj->SetActive(false);
  hazards::Play(nullptr, clip, false, 1);
  if (auto* body = laser.GetComponent<eng::Collider2D>()) body->SetEnabled(false);
}
