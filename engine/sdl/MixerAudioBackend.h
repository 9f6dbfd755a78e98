#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace eng::sdl {

// Plays the audio service's voices through SDL2_mixer: each source gets a mixer channel of its
// own for its voice, and its one-shots take free channels beside it. Clips are loaded from
// their WAV files on first use and kept while the device is open. The mixer cannot change the
// pitch, so the pitch is not heard.
class MixerAudioBackend final : public AudioBackend {
 public:
  // Opens the audio device; null when there is none (`why` says what failed).
  static std::unique_ptr<MixerAudioBackend> Open(std::string& why);
  ~MixerAudioBackend() override;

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

  // The channel of a source's voice while it holds a clip, else -1.
  int ChannelOf(int source) const;

 private:
  struct Voice {
    int channel = -1;
    const AudioClip* clip = nullptr;
    bool loop = false;
    bool paused = false;
    float volume = 1;
    float time = 0;
    Mix_Chunk* partial = nullptr;  // the rest of the clip after a seek
  };
  struct OneShot {
    int source;
    int channel;
  };

  MixerAudioBackend() = default;
  void Release(Voice& v);
  void Start(Voice& v, Mix_Chunk* chunk, bool loop);

  std::map<int, Voice> voices_;
  std::vector<OneShot> oneShots_;
};

// The backend of the desktop game: the mixer, or, on a machine without sound, the silent
// recording backend (said once in the log).
std::unique_ptr<AudioBackend> OpenDesktopAudio();

}  // namespace eng::sdl
