/*
 * Runs the inherited slide when called, as its Enabled override does nothing.
 */
#include "game/hazards/MoveEffectHandlerGun.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(MoveEffectHandlerGun, MoveEffectHandler) {
  t.Method("ShowGunAssembleAnim", &MoveEffectHandlerGun::ShowGunAssembleAnim);
}

void MoveEffectHandlerGun::ShowGunAssembleAnim() { Slide(false); }
