#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// A surface that stops a laser: a laser body (an object named "Laser") striking it is cut to
// a third of its length and switched off as a body, and the surface's own marker goes.
class CheckStoneCollision : public eng::Component {
 public:
  eng::Handle<eng::Object> DisableObj;
  const eng::AudioClip* clip = nullptr;

  // The laser's length, as a share of its full length, once it has struck the surface.
  static constexpr float kCutLength = 0.3f;

  void CollisionEnter(const eng::Collision2D& collision) override;

 protected:
  void ContentLoaded() override;
};
