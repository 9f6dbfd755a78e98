#pragma once

#include "engine/core/Component.h"

// Removes its object a while after it starts: smoke puffs, sparks and other one-off effects.
class AutoDestroy : public eng::Component {
 public:
  float duration = 5;

 protected:
  void Started() override;
};

// Switches its object off a while after each time it is switched on. Every switch-on schedules
// its own call, so one switched off and on again early still goes off at the first moment.
class Disableit : public eng::Component {
 public:
  float Timervalue = 5;

  void Disableitnow();

 protected:
  void Enabled() override;
};
