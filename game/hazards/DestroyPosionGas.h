#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// A gas sink: once enough particles of a cloud have touched it, that cloud is removed (about
// two seconds after the last hit that counted). It takes at most one cloud.
class DestroyPosionGas : public eng::Component {
 public:
  int hits = 0;
  eng::Handle<eng::Object> gasObj;  // the cloud that hit last
  bool burnStarted = false;

  static constexpr int kHitsToBurn = 5;
  static constexpr float kBurnDelay = 1.f;

  void DestroySelf();

  void ParticleCollision(eng::Object& other) override;
};
