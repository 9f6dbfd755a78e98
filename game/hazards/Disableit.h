#pragma once

#include "engine/core/Component.h"

// Switches its object off a while after each time it is switched on. Every switch-on schedules
// its own call, so one switched off and on again early still goes off at the first moment.
class Disableit : public eng::Component {
 public:
  float Timervalue = 5;

  void Disableitnow();

 protected:
  void Enabled() override;
};
