#pragma once

#include <functional>
#include <memory>

namespace eng {

struct AudioClip;

// What actually makes the sound. The audio service drives it once per frame; each audio source
// has one voice, named by the source's id, and may mix one-shots over it. Volumes already hold
// the master volume, mute and the distance roll-off.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts `clip` from its beginning on the source's voice, cutting what that voice played.
  virtual void Play(int source, const AudioClip& clip, bool loop, float volume, float pitch) = 0;
  // Mixes `clip` once over the source's voice, leaving that voice alone; it ends by itself.
  virtual void PlayOneShot(int source, const AudioClip& clip, float volume) = 0;
  // Silences the source's voice and its one-shots.
  virtual void Stop(int source) = 0;
  virtual void Pause(int source) = 0;
  virtual void Resume(int source) = 0;
  virtual void SetVolume(int source, float volume) = 0;
  virtual void SetLoop(int source, bool loop) = 0;
  virtual void Seek(int source, float seconds) = 0;
  // Whether the voice still holds its clip (a paused one does); false once a clip that does not
  // loop has played to its end, or after Stop.
  virtual bool IsPlaying(int source) const = 0;
  virtual float Time(int source) const = 0;  // seconds into the voice's clip
  // Once per frame, with the real seconds since the last call.
  virtual void Update(float realDt) = 0;
};

// The backend each new world's audio gets; without one, a silent RecordingAudioBackend.
void SetAudioBackendFactory(std::function<std::unique_ptr<AudioBackend>()> factory);

// Installs `factory` for as long as it lives; afterwards new worlds are silent again.
class ScopedAudioBackendFactory {
 public:
  explicit ScopedAudioBackendFactory(std::function<std::unique_ptr<AudioBackend>()> factory) {
    SetAudioBackendFactory(std::move(factory));
  }
  ~ScopedAudioBackendFactory() { SetAudioBackendFactory(nullptr); }
  ScopedAudioBackendFactory(const ScopedAudioBackendFactory&) = delete;
  ScopedAudioBackendFactory& operator=(const ScopedAudioBackendFactory&) = delete;
};

}  // namespace eng
