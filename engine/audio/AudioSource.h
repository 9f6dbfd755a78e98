#pragma once

#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

// Plays clips on its object's place. Calls take effect at the end of the frame, when the audio
// service hands them to the backend with the volume of that moment; the state below (is it
// playing, its clip) changes at once.
class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  bool playOnAwake = true;  // plays `clip` each time the source is enabled
  bool mute = false;
  float spatialBlend = 0;  // 0: the same everywhere, 1: fully by distance to the listener
  AudioRolloffMode rolloffMode = AudioRolloffMode::Linear;
  float minDistance = 1;
  float maxDistance = 500;

  // Starts `clip` from its beginning, cutting what this source played.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return state_ == State::Playing; }
  // Plays `clip` once over what this source plays, without touching it.
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1);
  float time() const;
  void SetTime(float seconds);
  // The name this source's voice goes by in the backend.
  int id() const { return id_; }

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;
  void Destroyed() override;

 private:
  friend class AudioService;
  enum class State { Stopped, Playing, Paused };
  bool Usable(const char* what) const;

  int id_ = 0;
  State state_ = State::Stopped;
  const AudioClip* playing_ = nullptr;  // the clip Play started, even if `clip` changed since
  bool startPending_ = false;
  bool stopPending_ = false;
  float seekPending_ = -1;
  std::vector<std::pair<const AudioClip*, float>> oneShots_;
  // What the backend has been told.
  bool voice_ = false;
  bool oneShotsSent_ = false;
  bool sentPaused_ = false;
  bool sentLoop_ = false;
  float sentVolume_ = 0;
};

}  // namespace eng
