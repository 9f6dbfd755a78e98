/*
 * Turns what the audio sources ask for during a frame into backend calls. EndOfFrame first
 * advances the backend, then Sync compares each source's wishes with what the backend was last
 * told and sends the difference. SetBackend and Silence bypass that rhythm and stop sound at once.
 * Sources and listeners are held by handle, so dead ones are skipped and then swept out.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"

namespace eng {

namespace {

// A function-local static is built on first use, so a factory may be set during static
// initialisation in whatever order the files run.
std::function<std::unique_ptr<AudioBackend>()>& Factory() {
  static std::function<std::unique_ptr<AudioBackend>()> factory;
  return factory;
}

[[maybe_unused]] const bool kInstalled = [] {
  RegisterServiceInstaller(400, [](World& w) { w.Install<AudioService>(w); });
  return true;
}();

constexpr float kVolumeStep = 1e-4f;  // smaller changes are not worth a backend call

}  // namespace

void SetAudioBackendFactory(std::function<std::unique_ptr<AudioBackend>()> factory) {
  Factory() = std::move(factory);
}

// With distances 1 and 5, linear at 3 gives 1 - 2/4 = 0.5. With 1 and 500, logarithmic at 4 gives
// 0.25 and stays at 0.002 beyond 500. If the maximum is not above the minimum, linear returns 0
// before it could divide by zero.
float Rolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
  if (distance <= minDistance) return 1;
  if (mode == AudioRolloffMode::Logarithmic)
    return minDistance / std::min(distance, std::max(maxDistance, minDistance));
  if (distance >= maxDistance) return 0;
  return 1 - (distance - minDistance) / (maxDistance - minDistance);
}

// The factory is consulted just here, so setting another one later leaves this service's backend
// as it is.
AudioService::AudioService(World& world)
    : world_(world),
      backend_(Factory() ? Factory()() : std::make_unique<RecordingAudioBackend>()) {}

AudioService::~AudioService() = default;

AudioService* AudioService::Of(World& world) { return world.Get<AudioService>(); }

void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // What played on the old backend ends with it.
  for (auto& h : sources_)
    if (AudioSource* s = h.get()) {
      if (s->voice_ || s->oneShotsSent_) backend_->Stop(s->id_);
      // The flags describe the old backend. Left set, they would make Sync address voices the new
      // one never started. A start still waiting is dropped too, so the source must be played
      // again.
      s->voice_ = s->oneShotsSent_ = s->startPending_ = s->stopPending_ = false;
      s->state_ = AudioSource::State::Stopped;
    }
  backend_ = std::move(backend);
}

RecordingAudioBackend* AudioService::recording() {
  return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

AudioListener* AudioService::listener() const {
  for (auto& h : listeners_)
    if (AudioListener* l = h.get(); l && l->IsActiveAndEnabled()) return l;
  return nullptr;
}

AudioSource* AudioService::SourceById(int id) const {
  for (auto& h : sources_)
    if (AudioSource* s = h.get(); s && s->id() == id) return s;
  return nullptr;
}

// Volume 0.8, master 0.5, blend 0.5 and a roll-off of 0.5 give 0.4 * (0.5 + 0.25) = 0.3.
float AudioService::EffectiveVolume(const AudioSource& s) const {
  if (s.mute) return 0;
  float v = Clamp01(s.volume) * Clamp01(masterVolume);
  float blend = Clamp01(s.spatialBlend);
  // Without a listener there is no place to hear from; sources then sound as if beside it.
  if (blend > 0)
    if (AudioListener* l = listener()) {
      float d = Distance(s.object().position(), l->object().position());
      v *= (1 - blend) + blend * Rolloff(s.rolloffMode, d, s.minDistance, s.maxDistance);
    }
  return v;
}

// Ids count up from 1 and are not reused; 0 marks a source that was never added.
int AudioService::Add(AudioSource& s) {
  sources_.push_back(&s);
  return nextId_++;
}

// The order matters: the stop goes first so it cannot cut a new clip, and pause, seek and
// one-shots follow the start so they act on the new voice.
void AudioService::Sync(AudioSource& s) {
  if (!s.id_) return;
  AudioBackend& b = *backend_;
  const int id = s.id_;
  if (s.stopPending_) {
    b.Stop(id);
    s.stopPending_ = s.voice_ = s.oneShotsSent_ = s.sentPaused_ = false;
  }
  float vol = EffectiveVolume(s);
  if (s.startPending_) {
    s.startPending_ = false;
    b.Play(id, *s.playing_, s.loop, vol, s.pitch);
    s.voice_ = true;
    s.sentLoop_ = s.loop;
    s.sentVolume_ = vol;
    // A new voice runs unpaused, so Play and Pause in one frame send both calls in that order.
    s.sentPaused_ = false;
  } else if (s.voice_ && !s.sentPaused_ && !b.IsPlaying(id)) {
    s.voice_ = false;  // the clip has played to its end
  }
  if (!s.voice_ && !s.startPending_) s.state_ = AudioSource::State::Stopped;
  if (s.voice_) {
    if (s.seekPending_ >= 0) b.Seek(id, s.seekPending_);
    bool paused = s.state_ == AudioSource::State::Paused;
    if (paused != s.sentPaused_) {
      paused ? b.Pause(id) : b.Resume(id);
      s.sentPaused_ = paused;
    }
    if (s.loop != s.sentLoop_) {
      b.SetLoop(id, s.loop);
      s.sentLoop_ = s.loop;
    }
    // Compared with the last volume sent, not the last computed, so slow fades add up: steps of
    // 0.00004 go out every third frame.
    if (std::fabs(vol - s.sentVolume_) > kVolumeStep) {
      b.SetVolume(id, vol);
      s.sentVolume_ = vol;
    }
  }
  // A seek with no voice to act on is dropped here and does not wait for a later clip.
  s.seekPending_ = -1;
  for (auto& [clip, scale] : s.oneShots_) {
    b.PlayOneShot(id, *clip, vol * Clamp01(scale));
    s.oneShotsSent_ = true;
  }
  s.oneShots_.clear();
}

void AudioService::Silence(AudioSource& s) {
  if (s.id_ && (s.voice_ || s.oneShotsSent_)) backend_->Stop(s.id_);
  s.voice_ = s.oneShotsSent_ = s.startPending_ = s.stopPending_ = false;
  s.oneShots_.clear();
  s.state_ = AudioSource::State::Stopped;
  std::erase_if(sources_, [&](const Handle<AudioSource>& h) { return h.get() == &s || !h; });
}

void AudioService::EndOfFrame() {
  backend_->Update(world_.time().unscaledDeltaTime);
  // Sources added while this runs wait for the next frame; indexes stay usable if the vector
  // grows.
  size_t n = sources_.size();
  for (size_t i = 0; i < n && i < sources_.size(); ++i)
    if (AudioSource* s = sources_[i].get()) Sync(*s);
  std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
  std::erase_if(listeners_, [](const Handle<AudioListener>& h) { return !h; });
}

float AudioListener::volume() {
  if (!World::HasCurrent()) return 1;
  AudioService* s = AudioService::Of(World::Current());
  return s ? s->masterVolume : 1.f;
}

void AudioListener::SetVolume(float v) {
  if (!World::HasCurrent()) return;
  if (AudioService* s = AudioService::Of(World::Current())) s->masterVolume = Clamp01(v);
}

void AudioListener::Created() {
  if (AudioService* s = AudioService::Of(world())) s->Add(*this);
}

}  // namespace eng

using eng::AudioListener;
PE_COMPONENT(AudioListener, eng::Component) {}
