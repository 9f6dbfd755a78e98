/*
 * Registers two fields for the scene and runs no behaviour itself.
 */
#include "game/hazards/Chestboxanim.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(Chestboxanim, eng::Component) {
  t.Field("Checkboxanim", &Chestboxanim::Checkboxanim);
  t.Field("Cameraoffsetvalue", &Chestboxanim::Cameraoffsetvalue);
}
