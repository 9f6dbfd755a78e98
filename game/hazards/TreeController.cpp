/*
 * Reacts to what enters the plant's trigger. Lava kills it once, with a sound, the "Die" animation
 * and its colliders disabled; the player gets the hero's own "Die" animation.
 */
#include "game/hazards/TreeController.h"

#include "engine/core/FieldTypes.h"
#include "engine/physics/Collider2D.h"
#include "game/hazards/CreaturePath.h"
#include "game/hazards/HeroLink.h"
#include "game/hazards/OwnSource.h"

PE_COMPONENT(TreeController, Interactableobj) {
  t.Field("Anim", &TreeController::Anim);
  t.Field("audiosource", &TreeController::audiosource);
  t.Field("AccidicPlant", &TreeController::AccidicPlant);
  t.Method("AfterDieAnim", &TreeController::AfterDieAnim);
}

void TreeController::Started() {
  // A source is added only when none was assigned, so an assigned one is kept.
  if (!audiosource) audiosource = hazards::AddOwnSource(object(), 7);
}

void TreeController::TriggerEnter(eng::Collider2D& other) {
  const std::string& tag = other.object().tag;
  // Isdead makes this happen once; more lava fails both tests and does nothing.
  if (tag == "Lava" && !Isdead) {
    hazards::Play(audiosource.get(), AccidicPlant, false, 1);
    Isdead = true;
    if (Anim) Anim->SetTrigger("Die");
    hazards::DisableColliders(object(), true);
  } else if (tag == "Player") {
    hazards::SetHeroAnim("Die");
  }
}

// The wilted plant stays as it is.
void TreeController::AfterDieAnim() {}
