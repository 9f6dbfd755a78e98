/*
 * Records what game code asks of a source as state and pending flags, which AudioService::Sync
 * later carries out. Requests made in one frame therefore merge: a Play followed by Stop on a
 * silent source sends nothing. Disabling and destroying do not wait for the end of the frame.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

bool AudioSource::Usable(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  LogWarning(object().Path() + ": " + what + " on an audio source that is switched off");
  return false;
}

// Without a clip this does nothing, and whatever was playing goes on.
void AudioSource::Play() {
  if (!Usable("Play") || !clip) return;
  playing_ = clip;
  state_ = State::Playing;
  startPending_ = true;
  stopPending_ = false;  // the new clip cuts the old one anyway
  // A seek set before Play is forgotten; one set after it applies to the new clip.
  seekPending_ = -1;
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  startPending_ = false;
  seekPending_ = -1;
  oneShots_.clear();
  // The backend needs a stop only if it was given something to play.
  if (voice_ || oneShotsSent_) stopPending_ = true;
}

void AudioSource::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) state_ = State::Playing;
}

// Leaves the state alone, so isPlaying() stays false for a source with nothing but one-shots.
void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  if (!Usable("PlayOneShot") || !oneShot) return;
  oneShots_.emplace_back(oneShot, volumeScale);
}

// Answers as if pending requests were done: the awaited seek position, or 0 after Play.
float AudioSource::time() const {
  if (seekPending_ >= 0) return seekPending_;
  if (startPending_ || !voice_) return 0;
  AudioService* s = AudioService::Of(world());
  return s ? s->backend().Time(id_) : 0.f;
}

void AudioSource::SetTime(float seconds) { seekPending_ = std::max(0.f, seconds); }

void AudioSource::Created() {
  if (AudioService* s = AudioService::Of(world())) id_ = s->Add(*this);
}

void AudioSource::Enabled() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Disabled() {
  Stop();
  if (AudioService* s = AudioService::Of(world())) s->Sync(*this);
}

void AudioSource::Destroyed() {
  if (AudioService* s = AudioService::Of(world())) s->Silence(*this);
}

}  // namespace eng

using eng::AudioSource;
PE_COMPONENT(AudioSource, eng::Component) {
  t.Field("clip", &AudioSource::clip);
  t.Field("loop", &AudioSource::loop);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("mute", &AudioSource::mute);
  t.Field("spatialBlend", &AudioSource::spatialBlend);
  t.Field("rolloffMode", &AudioSource::rolloffMode);
  t.Field("minDistance", &AudioSource::minDistance);
  t.Field("maxDistance", &AudioSource::maxDistance);
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
  t.Method("Pause", &AudioSource::Pause);
  t.Method("UnPause", &AudioSource::UnPause);
}
