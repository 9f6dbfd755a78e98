#pragma once

#include "engine/core/Component.h"

// A zone on the first level's path that changes the hint when the hero first walks in.
class HelpTrigger : public eng::Component {
 public:
  int HelpNo = 0;
  float showTme = 0;

  void TriggerEnter(eng::Collider2D& other) override;
};
