/*
 * Runs a turning blade that can travel to a target and be wrecked. AfterFrame turns the parts and,
 * once Startactionnow is set, moves the blade and shows its effects. TriggerEnter handles contacts
 * while CheckTrigger is set: stones or a bomb lead to AfterStoneFall after a delay, lava to
 * Showobjectsnow. Both endings set Isdead, which stops the turning and further contacts.
 */
#include "game/hazards/Rotatebladeobj.h"

#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/input/Collider3D.h"
#include "engine/physics/Collider2D.h"
#include "game/hazards/BomControler.h"
#include "game/hazards/HeroLink.h"
#include "game/hazards/OwnSource.h"

PE_COMPONENT(Rotatebladeobj, Interactableobj) {
  t.Field("isFan", &Rotatebladeobj::isFan);
  t.Field("rotationspeed", &Rotatebladeobj::rotationspeed);
  t.Field("Positionobj", &Rotatebladeobj::Positionobj);
  t.Field("Rotateobj", &Rotatebladeobj::Rotateobj);
  t.Field("Rotateobj2", &Rotatebladeobj::Rotateobj2);
  t.Field("Speed", &Rotatebladeobj::Speed);
  t.Field("Effects", &Rotatebladeobj::Effects);
  t.Field("Anim", &Rotatebladeobj::Anim);
  t.Field("audiosource", &Rotatebladeobj::audiosource);
  t.Field("CutterSound", &Rotatebladeobj::CutterSound);
  t.Field("StoneFallSound", &Rotatebladeobj::StoneFallSound);
  t.Field("FanSound", &Rotatebladeobj::FanSound);
  t.Field("Changmesh", &Rotatebladeobj::Changmesh);
  t.Field("Orignalmesh", &Rotatebladeobj::Orignalmesh);
  t.Method("AfterStoneFall", &Rotatebladeobj::AfterStoneFall);
  t.Method("Showobjectsnow", &Rotatebladeobj::Showobjectsnow);
}

void Rotatebladeobj::ContentLoaded() {
  for (const auto* looks : {&Changmesh, &Orignalmesh})
    for (const auto& o : *looks)
      if (!o) throw eng::FieldError("Rotatebladeobj: every entry of Changmesh and Orignalmesh must be set");
}

void Rotatebladeobj::Started() {
  // Held off until AfterStoneFall switches it on to play the wreck.
  if (Anim) Anim->SetEnabled(false);
  // The target stays where the scene put it while the blade travels.
  if (Positionobj) Positionobj->SetParent(nullptr, true);
  if (!audiosource) audiosource = hazards::AddOwnSource(object(), 7);
  hazards::Play(audiosource.get(), CutterSound, true, 0.5f);
}

void Rotatebladeobj::AfterFrame() {
  if (Isdead || hazards::HeroIsDead()) return;
  for (auto* part : {Rotateobj.get(), Rotateobj2.get()})
    if (part) part->SetLocalRotation(part->localRotation() * eng::Quat::AngleZ(rotationspeed));
  if (!Startactionnow) return;
  if (isFan) {
    // The flag doubles as a one-time latch: clearing it makes the fan sound play on the first
    // started frame and not on later ones.
    isFan = false;
    hazards::Play(audiosource.get(), FanSound, false, 1);
  }
  if (Moveposition && Positionobj)
    object().SetPosition(
        eng::MoveTowards(object().position(), Positionobj->position(), Speed * world().time().deltaTime));
  eng::SetActive(Effects, true);
}

void Rotatebladeobj::TriggerEnter(eng::Collider2D& other) {
  if (!CheckTrigger || Isdead) return;
  eng::Object& o = other.object();
  if ((o.tag == "stones" || o.tag == "Bomb") && Anim) {
    if (o.tag == "stones") {
      hazards::Play(audiosource.get(), StoneFallSound, false, 1);
    } else if (audiosource) {
      // Mutes the blade's own source for a bomb, where stones play their fall sound on it instead.
      audiosource->volume = 0;
    }
    if (auto* bomb = o.GetComponent<BomControler>()) bomb->ShowBombEffect();
    // With its 2D colliders off, the blade takes no new contacts during the delay.
    for (auto* c : object().GetComponents<eng::Collider2D>()) c->SetEnabled(false);
    // Contacts already under way may still arrive; cancelling first restarts the delay instead of
    // queuing a second wreck.
    CancelInvoke("AfterStoneFall");
    Invoke("AfterStoneFall", kWreckDelay);
  }
  if (o.tag == "Lava") {
    // Set at once, so the blade freezes during the melt delay. After a stone or bomb it keeps
    // turning until AfterStoneFall sets the flag.
    Isdead = true;
    DisableTouchArea();
    Invoke("Showobjectsnow", kMeltDelay);
  }
}

void Rotatebladeobj::DisableTouchArea() {
  if (auto* area = GetComponent<eng::Collider3D>()) area->SetEnabled(false);
}

void Rotatebladeobj::AfterStoneFall() {
  Isdead = true;
  if (Anim) {
    // The animator was disabled in Started, so it is switched on before it is given the trigger.
    Anim->SetEnabled(true);
    Anim->SetTrigger("Die");
  }
  eng::SetActive(Effects, true);
  // Switches off the 3D collider too, which the loop over 2D colliders in TriggerEnter does not
  // reach.
  DisableTouchArea();
}

void Rotatebladeobj::Showobjectsnow() {
  eng::SetActive(Orignalmesh, false);
  eng::SetActive(Changmesh, true);
  if (auto* anim = GetComponent<eng::Animator>()) anim->SetEnabled(false);
}
