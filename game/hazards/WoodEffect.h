#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// A wooden piece that a bomb, an arrow or (unless it is made to withstand them) an obstacle
// breaks: its splinters show, its whole look goes and the objects it held are removed. A bomb
// that breaks it goes off.
class WoodEffect : public eng::Component {
 public:
  eng::Handle<eng::Object> Effect;
  eng::Handle<eng::Object> HideObjects;
  std::vector<eng::Handle<eng::Object>> DisableObject;
  bool DontBreakwithObstacle = false;

  void TriggerEnter(eng::Collider2D& other) override;

 private:
  void Break();
};
