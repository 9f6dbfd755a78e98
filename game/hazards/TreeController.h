#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "game/hazards/Interactableobj.h"

// An acid plant. Lava reaching it makes it wilt for good; the hero brushing it takes the death
// pose (what that costs him is left to his own rules for the plant's tag).
class TreeController : public Interactableobj {
 public:
  eng::Handle<eng::Animator> Anim;
  eng::Handle<eng::AudioSource> audiosource;
  const eng::AudioClip* AccidicPlant = nullptr;

  void AfterDieAnim();

  void TriggerEnter(eng::Collider2D& other) override;

 protected:
  void Started() override;
};
