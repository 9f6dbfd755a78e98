#include "game/hazards/BomControler.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(BomControler, eng::Component) {
  t.Method("ShowBombEffect", &BomControler::ShowBombEffect);
}

// The blast, its sound and the collider switch-off come with the bomb's own behaviour.
void BomControler::ShowBombEffect() {}
