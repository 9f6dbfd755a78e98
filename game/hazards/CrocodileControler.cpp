/*
 * Decides what a touch or a gas particle does to the crocodile and sends its deaths through `Die`.
 * Touches act at once, while gas waits for a delayed `DestroySelf`. `Isdead` joins the two paths,
 * so a crocodile already killed by one is not killed again by the other.
 */
#include "game/hazards/CrocodileControler.h"

#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/hazards/BomControler.h"
#include "game/hazards/CreaturePath.h"
#include "game/hazards/GasPoison.h"
#include "game/hazards/HeroLink.h"

PE_COMPONENT(CrocodileControler, Interactableobj) {
  t.Field("Anim", &CrocodileControler::Anim);
  t.Field("audiosource", &CrocodileControler::audiosource);
  t.Field("StoneFall", &CrocodileControler::StoneFall);
  t.Field("BloodEffect", &CrocodileControler::BloodEffect);
  t.Field("SmokeEffect", &CrocodileControler::SmokeEffect);
  t.Field("FireEffect", &CrocodileControler::FireEffect);
  t.Field("LavaFall", &CrocodileControler::LavaFall);
  t.Field("AccidSpray", &CrocodileControler::AccidSpray);
  t.Field("hits", &CrocodileControler::hits);
  t.Field("gasObj", &CrocodileControler::gasObj);
  t.Field("burnStarted", &CrocodileControler::burnStarted);
  t.Method("KillCrocodile", &CrocodileControler::KillCrocodile);
  t.Method("DestroySelf", &CrocodileControler::DestroySelf);
}

// Shared by every death here; effect and sound are left to the caller. The body turns kinematic
// because, with its colliders off, gravity would otherwise pull it through the ground.
void CrocodileControler::Die() {
  Isdead = true;
  if (Anim) Anim->SetTrigger("Die");
  if (auto* body = GetComponent<eng::Rigidbody2D>()) body->SetBodyType(eng::BodyType::Kinematic);
  hazards::DisableColliders(object());
}

// Plain death for outside callers, with no effect object or sound.
void CrocodileControler::KillCrocodile() { Die(); }

void CrocodileControler::TriggerEnter(eng::Collider2D& other) {
  // Keeps a dead crocodile from biting or dying a second time.
  if (Isdead) return;
  eng::Object& o = other.object();
  const std::string tag = o.tag;
  if (tag == "Player") {
    if (Anim) Anim->SetTrigger("Bite");
    hazards::KillHero();
  } else if (tag == "Lava") {
    Die();
    eng::SetActive(SmokeEffect, true);
    hazards::Play(audiosource.get(), LavaFall);
  } else if (tag == "Obstacle" || tag == "stones") {
    Die();
    eng::SetActive(BloodEffect, true);
    hazards::Play(audiosource.get(), StoneFall);
  } else if (tag == "Bomb") {
    Die();
    eng::SetActive(SmokeEffect, true);
    // Sets the touching bomb off as well; a blast without the component still kills.
    if (auto* bomb = o.GetComponent<BomControler>()) bomb->ShowBombEffect();
    hazards::Play(audiosource.get(), FireEffect);
  }
}

void CrocodileControler::ParticleCollision(eng::Object& other) {
  // Updated by every particle, so the cloud removed is the one that hit last before the delay ran
  // out, not necessarily the first.
  gasObj = &other;
  ++hits;
  // Only the first particle starts the countdown.
  if (hits == 1 && !burnStarted) {
    Invoke("DestroySelf", kBurnDelay);
    burnStarted = true;
  }
}

void CrocodileControler::DestroySelf() {
  if (gasObj) {
    if (auto* gas = gasObj->GetComponent<GasPoison>())
      gas->StartRoutine(gas->DestroyGradually());
    else
      eng::LogWarning(gasObj->Path() + " hit the crocodile " + object().Path() +
                      " but has no GasPoison, so it stays");
  }
  // Tested after the cloud is dealt with: if lava killed the crocodile during the 0.2 s wait, the
  // gas still goes, but the death and its sound are skipped.
  if (Isdead) return;
  Die();
  hazards::Play(audiosource.get(), AccidSpray);
}
