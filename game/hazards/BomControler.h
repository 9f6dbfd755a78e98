#pragma once

#include "engine/core/Component.h"

// A bomb that explodes when a bomb, an obstacle or a laser touches it.
class BomControler : public eng::Component {
 public:
  void ShowBombEffect();
};
