/*
 * Counts gas particles until the limit is reached, then has a delayed call start the cloud's
 * gradual removal.
 */
#include "game/hazards/DestroyPosionGas.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "game/hazards/GasPoison.h"

PE_COMPONENT(DestroyPosionGas, eng::Component) {
  t.Field("hits", &DestroyPosionGas::hits);
  t.Field("gasObj", &DestroyPosionGas::gasObj);
  t.Field("burnStarted", &DestroyPosionGas::burnStarted);
  t.Method("DestroySelf", &DestroyPosionGas::DestroySelf);
}

void DestroyPosionGas::ParticleCollision(eng::Object& other) {
  // Once the countdown runs, `gasObj` must not change. Hits from different clouds share one count,
  // and the cloud making the fifth hit is the one removed.
  if (burnStarted) return;
  gasObj = &other;
  ++hits;
  if (hits >= kHitsToBurn) {
    Invoke("DestroySelf", kBurnDelay);
    burnStarted = true;
  }
}

void DestroyPosionGas::DestroySelf() {
  // The cloud may have gone during the delay.
  if (!gasObj) return;
  if (auto* gas = gasObj->GetComponent<GasPoison>())
    gas->StartRoutine(gas->DestroyGradually());
  else
    eng::LogWarning(gasObj->Path() + " reached the gas sink " + object().Path() +
                    " but has no GasPoison, so it stays");
}
