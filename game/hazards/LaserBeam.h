#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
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

  // The pack's impact of a rail gun, copied where the slug strikes; it removes itself after
  // ImpactLife seconds.
  eng::Handle<eng::Object> RailImpact;
  float ImpactLife = 0.6f;
  // A beam the effects pack spawns: it spawns when its object is switched on (one ray at once
  // for OneShot, the frame animation, the plasma loop) and despawns when switched off.
  bool SpawnedByPack = false;
  // Sounds: the spark where the beam starts meeting something, the zap of a kill, the rail
  // gun's impact and the plasma beams' loop (on `audiosource`, added when unset).
  const eng::AudioClip* HumSound = nullptr;  // loops while the beam is on (not the plasma kinds)
  const eng::AudioClip* SparkSound = nullptr;
  const eng::AudioClip* ZapSound = nullptr;
  const eng::AudioClip* RailSound = nullptr;
  const eng::AudioClip* PlasmaLoop = nullptr;
  eng::Handle<eng::AudioSource> audiosource;

  // The push along the beam that a beam type gives what it strikes.
  static float PushForce(BeamType type);
  static bool IsPlasma(BeamType type) { return type == BeamType::plasmaBeam || type == BeamType::plasmaBeamHeavy; }

  // The layer whose colliders the 2D ray passes through (the water and its drops).
  static constexpr int kUnshieldingLayer = 8;
  static constexpr float kReach2D = 100;

  void Raycast();
  void Raycast2D();
  void Spawn();
  void Despawn();
  void NextFrame();  // the spawned beam's next texture of BeamFrames
  static eng::Vec2 Axis(RayDirection d);

 protected:
  void Created() override;
  void ContentLoaded() override;
  void Frame() override;
  void Enabled() override;
  void Started() override;
  void Disabled() override;

 private:
  eng::Vec3 Forward() const;
  eng::Material* BeamMaterial();
  void Struck(const eng::RaycastHit3D& hit, eng::Vec3 forward);
  eng::AudioSource& Source();

  const eng::Object* lastHit_ = nullptr;  // what the 3D ray met in the frame before
  size_t frame_ = 0;
  bool spawned_ = false;
  bool begun_ = false;  // Started has run: the sound manager exists
  void Hum();
};
