#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// Plays a sound as its object starts: on its own source when it has one, else on the game's
// effects channel.
class CheckSound : public eng::Component {
 public:
  const eng::AudioClip* clip = nullptr;
  eng::Handle<eng::AudioSource> audiosource;
  bool LoopType = false;
  bool isOnce = false;

  // Called by the scene's animation events; the sounds they once made are left to the hero.
  void ScareSound();
  void ScreamSound();
  void HappySound();
  void HappyFinishSound();

 protected:
  void Started() override;
};
