#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// On a gas cloud's particle-system object; owns the routine that removes the cloud. The hero,
// the creatures and the gas sinks start it on this component when the cloud has done its work.
class GasPoison : public eng::Component {
 public:
  static constexpr float kRemoveAfter = 1.f;

  // Run it on this component: StartRoutine(gas.DestroyGradually()).
  eng::Routine DestroyGradually();

 protected:
  void ContentLoaded() override;
};
