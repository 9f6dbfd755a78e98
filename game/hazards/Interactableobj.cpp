/*
 * Registers the four shared flags as fields, under the same names the derived hazards read in
 * code.
 */
#include "game/hazards/Interactableobj.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(Interactableobj, eng::Component) {
  t.Field("Moveposition", &Interactableobj::Moveposition);
  t.Field("Startactionnow", &Interactableobj::Startactionnow);
  t.Field("CheckTrigger", &Interactableobj::CheckTrigger);
  t.Field("Isdead", &Interactableobj::Isdead);
}
