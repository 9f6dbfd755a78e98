#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// A pressure button: an obstacle or a bomb landing on it presses it flat and launches its
// arrows towards their end points.
class ArrowButtonController : public eng::Component {
 public:
  std::vector<eng::Handle<eng::Object>> Arrow;
  bool ishit = false;
  std::vector<eng::Handle<eng::Object>> EndPoint;  // one per arrow, same order
  float Speed = 5;

  void TriggerEnter(eng::Collider2D& other) override;

 protected:
  void Frame() override;

 private:
  void ReleaseArrows();
};
