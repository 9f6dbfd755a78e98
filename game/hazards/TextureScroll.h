#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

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

// Scrolls a material asset sideways each frame; every object that shares it scrolls with it.
class TileOffsetMove : public eng::Component {
 public:
  std::shared_ptr<eng::Material> thisMat;
  float offsetChange = 0;
  float speed = 0;

 protected:
  void Frame() override;
};

// The running arrows of a panel: one material of its renderer scrolls with the clock, up or
// down when `front`, left or right otherwise, keeping the other axis of the first material.
class ArrowPanelAnimation : public eng::Component {
 public:
  float AnimationSpeed = 1;
  bool ToLeft = false;
  bool backward = false;
  bool front = false;
  float offset = 0;
  int indexValue = 0;

 protected:
  void PhysicsStep() override;

 private:
  bool warned_ = false;
};
