#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// Every sound of a level goes through here, on three channels: music, the hero's voice and
// other effects. The settings page's switches are read at each call, so one pair of switches
// governs every sound, hazards' own sources included.
class SoundManager : public eng::Component {
 public:
  static inline eng::Handle<SoundManager> Obj;

  eng::Handle<eng::AudioSource> BgSource;         // music
  eng::Handle<eng::AudioSource> CharacterSource;  // hero voice
  eng::Handle<eng::AudioSource> OtherSource;      // effects

  const eng::AudioClip* InGame = nullptr;  // in-level music, looped
  const eng::AudioClip* Lc = nullptr;      // level complete, once
  const eng::AudioClip* LF = nullptr;      // level fail, once
  const eng::AudioClip* Menu = nullptr;
  const eng::AudioClip* Scare = nullptr;
  const eng::AudioClip* Scream = nullptr;
  const eng::AudioClip* Shock = nullptr;
  const eng::AudioClip* Happy = nullptr;
  const eng::AudioClip* Happy2 = nullptr;
  const eng::AudioClip* Happy3 = nullptr;
  const eng::AudioClip* PinSound = nullptr;
  const eng::AudioClip* Button = nullptr;
  const eng::AudioClip* Coins = nullptr;
  // Entry i goes with star i of the star sequences.
  std::vector<const eng::AudioClip*> StarSound;

  // Each call restarts its channel from the clip's beginning, cutting what it played; a
  // silenced channel is stopped instead.
  void PlayBgSound(const eng::AudioClip* clip, bool loop);
  void PlayCharacterSound(const eng::AudioClip* clip, float volume);
  void PlayOtherSound(const eng::AudioClip* clip, bool loop, float volume);
  // The same on the caller's own source (hazards and creatures); a null source does nothing.
  void PlayOtherSound(eng::AudioSource* source, const eng::AudioClip* clip, bool loop,
                      float volume);

  // The clip of star `index`, or nullptr when there is none.
  const eng::AudioClip* StarClip(int index) const;

 protected:
  void Created() override;
};
