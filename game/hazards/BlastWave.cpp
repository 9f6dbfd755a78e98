/*
 * Switches its object's colliders on at each enable and lets a delayed call switch them off.
 */
#include "game/hazards/BlastWave.h"

#include "engine/core/FieldTypes.h"
#include "engine/physics/Collider2D.h"

PE_COMPONENT(BlastWave, eng::Component) {
  t.Field("Reach", &BlastWave::Reach);
  t.Method("EndReach", &BlastWave::EndReach);
}

void BlastWave::Enabled() {
  for (auto* c : object().GetComponents<eng::Collider2D>()) c->SetEnabled(true);
  // Drops a call left from an earlier enable, which would cut the new reach short.
  CancelInvoke("EndReach");
  Invoke("EndReach", Reach);
}

void BlastWave::EndReach() {
  for (auto* c : object().GetComponents<eng::Collider2D>()) c->SetEnabled(false);
}
