#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"

// Caustics on a water surface: the main texture's offset follows the clock, so every copy of it
// in the level ripples in step. Switched on and off by `DoActivateTrigger`.
class ScrollUV_Caustics : public eng::Component {
 public:
  float horizontalScrollSpeed = 0.25f;
  float verticalScrollSpeed = 0.25f;
  bool scroll = true;

  void DoActivateTrigger();

 protected:
  void Started() override;
  void AfterFrame() override;

 private:
  eng::Handle<eng::Renderer> renderer_;
};
