#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/hazards/Interactableobj.h"

// A crocodile: lies where the physics puts it and snaps at the hero that comes near. Lava,
// blades, stones, bombs, clouds and lasers kill it; a dead one lies still.
class CrocodileControler : public Interactableobj {
 public:
  eng::Handle<eng::Animator> Anim;
  eng::Handle<eng::AudioSource> audiosource;
  const eng::AudioClip* StoneFall = nullptr;
  eng::Handle<eng::Object> BloodEffect;
  eng::Handle<eng::Object> SmokeEffect;
  const eng::AudioClip* FireEffect = nullptr;
  const eng::AudioClip* LavaFall = nullptr;
  const eng::AudioClip* AccidSpray = nullptr;
  int hits = 0;
  eng::Handle<eng::Object> gasObj;
  bool burnStarted = false;

  static constexpr float kBurnDelay = 0.2f;

  void KillCrocodile();
  void DestroySelf();

  void TriggerEnter(eng::Collider2D& other) override;
  void ParticleCollision(eng::Object& other) override;

 private:
  void Die();
};
