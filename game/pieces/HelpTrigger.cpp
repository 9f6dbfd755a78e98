/*
 * When an object tagged Player enters, asks the shared hint manager to show hint HelpNo after
 * showTme.
 */
#include "game/pieces/HelpTrigger.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/pieces/HelpHandler.h"

PE_COMPONENT(HelpTrigger, eng::Component) {
  t.Field("HelpNo", &HelpTrigger::HelpNo);
  t.Field("showTme", &HelpTrigger::showTme);
}

void HelpTrigger::TriggerEnter(eng::Collider2D& other) {
  if (other.object().tag != "Player") return;
  // Switched off at the first entry, so walking back in does not restart the hint.
  if (auto* zone = GetComponent<eng::Collider2D>()) zone->SetEnabled(false);
  if (HelpHandler::Obj) StartRoutine(HelpHandler::Obj->ShowHelp(HelpNo, showTme));
}
