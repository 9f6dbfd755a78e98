#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

// A drop source: when the level starts it pours `LiquidCount` copies of its drop, one every
// hundredth of a second, from one point; the physics world spreads them into a heap.
class Createwater : public eng::Component {
 public:
  eng::Handle<eng::Object> Watersample;  // the drop template; its tag says what it does
  int LiquidCount = 25;

  static constexpr float kInterval = 0.01f;
  static constexpr eng::Vec3 kSpawnOffset{0.2f, 0.2f, 0.f};
  // Drops after the first start this far from the point, each at another angle: two circles
  // with one centre give the physics no direction to part them in, so they would stay fused,
  // and a column of drops exactly above each other stands on its own.
  static constexpr float kScatter = 0.04f;

  void createnow();

 protected:
  void Started() override;

 private:
  int made_ = 0;
};
