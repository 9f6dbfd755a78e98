#pragma once

#include "engine/core/Component.h"

// Removes its object a while after it starts: smoke puffs, sparks and other one-off effects.
class AutoDestroy : public eng::Component {
 public:
  float duration = 5;

 protected:
  void Started() override;
};
