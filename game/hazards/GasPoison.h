#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// On a gas cloud's particle-system object; owns the routine that removes the cloud.
class GasPoison : public eng::Component {
 public:
  static constexpr float kRemoveAfter = 1.f;

  // Run it on this component: StartRoutine(gas.DestroyGradually()).
  eng::Routine DestroyGradually();
};
