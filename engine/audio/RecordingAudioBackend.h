#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

enum class AudioCallKind { Play, PlayOneShot, Stop, Pause, Resume, SetVolume, SetLoop, Seek };

struct AudioCall {
  AudioCallKind kind;
  int source = 0;
  std::string clip;  // Play and PlayOneShot
  bool loop = false;
  float volume = 0;
  float pitch = 1;
  float seconds = 0;  // Seek
};

// A silent backend for tests and headless runs: it keeps every call and a clock per voice, so
// that a clip that does not loop stops by itself once its length has played.
class RecordingAudioBackend : public AudioBackend {
 public:
  struct Voice {
    const AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 0;
    float pitch = 1;
    float time = 0;
    bool paused = false;
  };

  void Play(int source, const AudioClip& clip, bool loop, float volume, float pitch) override;
  void PlayOneShot(int source, const AudioClip& clip, float volume) override;
  void Stop(int source) override;
  void Pause(int source) override;
  void Resume(int source) override;
  void SetVolume(int source, float volume) override;
  void SetLoop(int source, bool loop) override;
  void Seek(int source, float seconds) override;
  bool IsPlaying(int source) const override;
  float Time(int source) const override;
  void Update(float realDt) override;

  const std::vector<AudioCall>& calls() const { return calls_; }
  std::vector<AudioCall> CallsOf(AudioCallKind kind, int source = -1) const;
  void Clear() { calls_.clear(); }
  // The voice of a source while it holds a clip, or nullptr.
  const Voice* VoiceOf(int source) const;
  int OneShotsPlaying(int source) const;

 private:
  struct OneShot {
    int source;
    const AudioClip* clip;
    float time;
  };
  std::vector<AudioCall> calls_;
  std::map<int, Voice> voices_;
  std::vector<OneShot> oneShots_;
};

}  // namespace eng
