#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Service.h"

namespace eng {

class World;
class RecordingAudioBackend;

// How loud a positional source is at `distance`: full within `minDistance`; linear falls to
// silence at `maxDistance`, logarithmic falls as minDistance / distance up to `maxDistance`.
float Rolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

// Hands the sources' plays, stops and volumes to the backend at the end of every frame and
// notices the clips that have ended. Sound runs on real time: a paused game still has music.
class AudioService : public Service {
 public:
  explicit AudioService(World& world);
  ~AudioService() override;
  static AudioService* Of(World& world);

  AudioBackend& backend() { return *backend_; }
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  // The backend when it is the recording one, else nullptr.
  RecordingAudioBackend* recording();

  float masterVolume = 1;
  // The volume the backend gets for `source` now.
  float EffectiveVolume(const AudioSource& source) const;
  AudioListener* listener() const;  // the first active one
  AudioSource* SourceById(int id) const;

  void EndOfFrame() override;

  // Internal: called by the components.
  int Add(AudioSource& s);
  void Add(AudioListener& l) { listeners_.push_back(&l); }
  void Sync(AudioSource& s);
  void Silence(AudioSource& s);

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Handle<AudioSource>> sources_;
  std::vector<Handle<AudioListener>> listeners_;
  int nextId_ = 1;
};

}  // namespace eng
