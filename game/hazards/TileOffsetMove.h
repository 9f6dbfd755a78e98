#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

// Scrolls a material asset sideways each frame; every object that shares it scrolls with it.
class TileOffsetMove : public eng::Component {
 public:
  std::shared_ptr<eng::Material> thisMat;
  float offsetChange = 0;
  float speed = 0;

 protected:
  void Frame() override;
};
