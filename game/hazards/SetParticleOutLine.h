#pragma once

#include "engine/core/Component.h"

// Lets a level tune the level camera's blur when it starts: a spread above zero and a pass
// count above zero replace the camera's own.
class SetParticleOutLine : public eng::Component {
 public:
  float SetOutLine = 0;
  int iterations = 0;

 protected:
  void Started() override;
};
