#include "game/hazards/GasPoison.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

PE_COMPONENT(GasPoison, eng::Component) {}

void GasPoison::ContentLoaded() {
  // Particle hits name the system's object; a GasPoison anywhere else is never found.
  if (!GetComponent<eng::ParticleSystem>())
    throw eng::FieldError("GasPoison must sit on the gas cloud's ParticleSystem object");
}

eng::Routine GasPoison::DestroyGradually() {
  // The cloud stops puffing at once; what it already let out drifts for the last second.
  if (auto* cloud = GetComponent<eng::ParticleSystem>()) cloud->Stop();
  co_await eng::WaitSeconds{kRemoveAfter};
  world().Destroy(&object());
}
