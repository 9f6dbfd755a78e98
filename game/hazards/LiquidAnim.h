#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

// A flip-book liquid: the main texture of its renderer's material is a sheet of AnimTileX x
// AnimTileY tiles, read row by row from the top; the first `framesCount` of them play at
// `animSpeedFPS` while the texture also drifts by `scrollSpeed` per second.
class LiquidAnim : public eng::Component {
 public:
  int AnimTileX = 8;
  int AnimTileY = 8;
  float animSpeedFPS = 25;
  int framesCount = 64;
  eng::Vec2 textureSize{1, 1};
  eng::Vec2 scrollSpeed{0, 0};
  std::vector<std::shared_ptr<eng::Texture>> _animationTexture;
  double _startTime = 0;
  eng::Vec2 currentOffset{0, 0};

  // The frame shown at `now`; restarts the clock once the last frame has played.
  int FrameAt(double now);

 protected:
  void Started() override;
  void Frame() override;
  void Destroyed() override;
};
