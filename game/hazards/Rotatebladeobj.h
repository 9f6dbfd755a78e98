#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/hazards/Interactableobj.h"

// A spinning cutter or fan. It turns from the start; once started it may travel to its target
// and shows its effect (a fan blows once). While it watches contacts, a stone or a bomb wrecks
// it (the bomb goes off) and lava melts it: it stops at once and takes its molten look later.
class Rotatebladeobj : public Interactableobj {
 public:
  bool isFan = false;
  float rotationspeed = 5;  // degrees per frame
  eng::Handle<eng::Object> Positionobj;
  eng::Handle<eng::Object> Rotateobj;
  eng::Handle<eng::Object> Rotateobj2;
  float Speed = 2;
  eng::Handle<eng::Object> Effects;
  eng::Handle<eng::Animator> Anim;
  eng::Handle<eng::AudioSource> audiosource;
  const eng::AudioClip* CutterSound = nullptr;
  const eng::AudioClip* StoneFallSound = nullptr;
  const eng::AudioClip* FanSound = nullptr;
  std::vector<eng::Handle<eng::Object>> Changmesh;
  std::vector<eng::Handle<eng::Object>> Orignalmesh;

  static constexpr float kWreckDelay = 0.2f;
  static constexpr float kMeltDelay = 3;

  void AfterStoneFall();
  void Showobjectsnow();

  void TriggerEnter(eng::Collider2D& other) override;

 protected:
  void ContentLoaded() override;
  void Started() override;
  void AfterFrame() override;

 private:
  void DisableTouchArea();
};
