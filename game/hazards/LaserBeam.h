#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/input/TouchAreas.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture.h"

// A laser emitter. Each frame it casts two rays from its position and kills the first thing
// each reaches: a ray along its own forward axis against the touch areas, which also sets how
// long the beam is drawn and where its muzzle and impact markers sit; and a ray along a world
// axis against the 2D colliders of the hero and the creatures. A pin across the ray shields
// what lies behind; pull the pin and the next frame's ray gets through.
class LaserBeam : public eng::Component {
 public:
  enum class RayDirection { up = 0, down = 1, Right = 2, Left = 3 };
  // The beam looks of the effects pack; only the pushing kinds differ in play.
  enum class BeamType { laser = 0, railGun = 5, plasmaBeam = 7, plasmaBeamHeavy = 8 };

  int layerMask = eng::Physics3D::kAllLayers;
  BeamType fxType = BeamType::laser;
  bool OneShot = false;
  std::vector<std::shared_ptr<eng::Texture>> BeamFrames;
  float FrameStep = 0.05f;
  float beamScale = 1;
  float MaxBeamLength = 10;
  bool AnimateUV = false;
  float UVTime = 1;
  eng::Handle<eng::Object> rayImpact;
  eng::Handle<eng::Object> rayMuzzle;
  eng::Handle<eng::LineRenderer> lineRenderer;
  eng::RaycastHit3D hitPoint;
  float beamLength = 0;
  float initialBeamOffset = 0;
  int layerMask2D = eng::kAllLayers;
  bool isRacast2d = false;
  eng::RaycastHit2D hit2d;
  RayDirection RayCastDir = RayDirection::up;

  // The layer whose colliders the 2D ray passes through (the water and its drops).
  static constexpr int kUnshieldingLayer = 8;
  static constexpr float kReach2D = 100;

  void Raycast();
  void Raycast2D();
  static eng::Vec2 Axis(RayDirection d);

 protected:
  void Created() override;
  void ContentLoaded() override;
  void Frame() override;

 private:
  eng::Vec3 Forward() const;
  eng::Material* BeamMaterial();
};
