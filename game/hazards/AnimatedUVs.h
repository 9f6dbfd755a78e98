#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Slides a texture of one of its renderer's materials (water surfaces, conveyor strips), after
// every frame, while the renderer is on.
class AnimatedUVs : public eng::Component {
 public:
  int materialIndex = 0;
  eng::Vec2 uvAnimationRate{0.0001f, 0};
  std::string textureName = "_MainTex";
  eng::Vec2 uvOffset{0, 0};

 protected:
  void AfterFrame() override;

 private:
  bool warned_ = false;
};
