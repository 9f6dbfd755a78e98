/*
 * Turns a trigger contact into a break by the other object's tag: a bomb or an arrow breaks the
 * piece whatever its settings, an obstacle only while DontBreakwithObstacle is off, and other tags
 * do nothing.
 */
#include "game/hazards/WoodEffect.h"

#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/physics/Collider2D.h"
#include "game/hazards/BomControler.h"

PE_COMPONENT(WoodEffect, eng::Component) {
  t.Field("Effect", &WoodEffect::Effect);
  t.Field("HideObjects", &WoodEffect::HideObjects);
  t.Field("DisableObject", &WoodEffect::DisableObject);
  t.Field("DontBreakwithObstacle", &WoodEffect::DontBreakwithObstacle);
}

void WoodEffect::TriggerEnter(eng::Collider2D& other) {
  eng::Object& o = other.object();
  if (o.tag == "Bomb") {
    Break();
    // A Bomb-tagged object without a BomControler still breaks the wood; only the blast is
    // skipped.
    if (auto* bomb = o.GetComponent<BomControler>()) bomb->ShowBombEffect();
  } else if (o.tag == "Arrow" || (o.tag == "Obstacle" && !DontBreakwithObstacle)) {
    Break();
  }
}

void WoodEffect::Break() {
  eng::SetActive(Effect, true);
  eng::SetActive(HideObjects, false);
  eng::SetActive(DisableObject, false);
}
