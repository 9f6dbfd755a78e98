/*
 * Sorts whatever enters the zone by its tag and passes the event on to the linked shark, fish,
 * stones or objects. One branch at most runs per entry, and a delayed call to `DisableObjects`
 * usually closes it. The links are optional, so a zone does only what its fields provide for.
 */
#include "game/hazards/CheckTrigger.h"

#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/physics/Collider2D.h"
#include "game/hazards/AngryFishControler.h"
#include "game/hazards/BomControler.h"
#include "game/hazards/FallingStones.h"
#include "game/hazards/SharkControler.h"

PE_COMPONENT(CheckTrigger, eng::Component) {
  t.Field("Sharkreff", &CheckTrigger::Sharkreff);
  t.Field("SharkPathIndex", &CheckTrigger::SharkPathIndex);
  t.Field("AngryFishReff", &CheckTrigger::AngryFishReff);
  t.Field("AngryFishPathIndex", &CheckTrigger::AngryFishPathIndex);
  t.Field("fallingstoneReff", &CheckTrigger::fallingstoneReff);
  t.Field("DisableObject", &CheckTrigger::DisableObject);
  t.Field("EnableObject", &CheckTrigger::EnableObject);
  t.Field("DisableTime", &CheckTrigger::DisableTime);
  t.Method("KillTheFish", &CheckTrigger::KillTheFish);
  t.Method("DisableObjects", &CheckTrigger::DisableObjects);
}

void CheckTrigger::TriggerEnter(eng::Collider2D& other) {
  eng::Object& o = other.object();
  const std::string& tag = o.tag;
  if (tag == "Player") {
    if (Sharkreff) Sharkreff->SetPath(SharkPathIndex, false);
    // Goes through the waking call, not `SetPath`, so that a fish killed earlier stays dead.
    if (AngryFishReff) AngryFishReff->WakeOnPath(AngryFishPathIndex);
    Invoke("DisableObjects", DisableTime);
  } else if (tag == "Shark") {
    if (!Sharkreff) return;
    // The path goes to `Sharkreff`, whichever shark swam in; without that link the zone stays on
    // and does nothing.
    Sharkreff->SetPath(SharkPathIndex, false);
    Invoke("DisableObjects", DisableTime);
    object().SetActive(false);
  } else if (tag == "Bomb") {
    // A blast tagged as a bomb but without the component still drops the stones and switches the
    // object on.
    if (auto* bomb = o.GetComponent<BomControler>()) bomb->ShowBombEffect();
    if (fallingstoneReff) fallingstoneReff->FallStone();
    eng::SetActive(EnableObject, true);
    Invoke("DisableObjects", DisableTime);
  } else if (tag == "Arrow") {
    eng::SetActive(EnableObject, true);
    Invoke("DisableObjects", DisableTime);
  }
}

// The two links are tested separately, so a zone may hold either creature, both or none.
void CheckTrigger::KillTheFish() {
  if (Sharkreff) Sharkreff->KillShark("");
  if (AngryFishReff) AngryFishReff->KillTheFish();
}

void CheckTrigger::DisableObjects() { eng::SetActive(DisableObject, false); }
