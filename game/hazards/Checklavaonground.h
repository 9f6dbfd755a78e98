#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// A receiving surface: every body but the hero that lands on it disappears, and the first lava
// or water to land plays the smoke sequence once: smoke on, the lava glow off, then
// `DisableObj` off after `DisableTime` seconds.
class Checklavaonground : public eng::Component {
 public:
  eng::Handle<eng::Object> Smokeobj;
  eng::Handle<eng::Object> Lavasmoke;
  eng::Handle<eng::Object> DisableObj;
  float DisableTime = 0;
  bool islavaonground = false;

  static constexpr float kSmokeDelay = 0.5f;
  static constexpr float kHideGlowDelay = 1.f;

  void Showsmokeobj();
  void Hidelavasmoke();
  void DisableObject();

  void CollisionEnter(const eng::Collision2D& collision) override;

 private:
  void StartSequence();
};
