/*
 * Imitates playback with clocks alone. Each call is logged, even when the source has no voice, and
 * then applied to the voice or one-shot tables. Update moves the clocks and removes what has
 * finished, which is how IsPlaying turns false and the audio service learns that a clip ended.
 * Clips are held by pointer and must outlive their playback.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace eng {

namespace {
AudioCall Call(AudioCallKind kind, int source) {
  AudioCall c;
  c.kind = kind;
  c.source = source;
  return c;
}
}  // namespace

void RecordingAudioBackend::Play(int source, const AudioClip& clip, bool loop, float volume, float pitch) {
  AudioCall c = Call(AudioCallKind::Play, source);
  c.clip = clip.name, c.loop = loop, c.volume = volume, c.pitch = pitch;
  calls_.push_back(c);
  // Overwrites any earlier voice of this source, so the clock restarts at 0 and a pause is lifted.
  voices_[source] = Voice{&clip, loop, volume, pitch, 0, false};
}

void RecordingAudioBackend::PlayOneShot(int source, const AudioClip& clip, float volume) {
  AudioCall c = Call(AudioCallKind::PlayOneShot, source);
  c.clip = clip.name, c.volume = volume;
  calls_.push_back(c);
  // One-shots have their own list, so a source can have several at once, with or without a voice.
  oneShots_.push_back({source, &clip, 0});
}

void RecordingAudioBackend::Stop(int source) {
  calls_.push_back(Call(AudioCallKind::Stop, source));
  voices_.erase(source);
  std::erase_if(oneShots_, [&](const OneShot& s) { return s.source == source; });
}

void RecordingAudioBackend::Pause(int source) {
  calls_.push_back(Call(AudioCallKind::Pause, source));
  if (auto it = voices_.find(source); it != voices_.end()) it->second.paused = true;
}

void RecordingAudioBackend::Resume(int source) {
  calls_.push_back(Call(AudioCallKind::Resume, source));
  if (auto it = voices_.find(source); it != voices_.end()) it->second.paused = false;
}

void RecordingAudioBackend::SetVolume(int source, float volume) {
  AudioCall c = Call(AudioCallKind::SetVolume, source);
  c.volume = volume;
  calls_.push_back(c);
  if (auto it = voices_.find(source); it != voices_.end()) it->second.volume = volume;
}

void RecordingAudioBackend::SetLoop(int source, bool loop) {
  AudioCall c = Call(AudioCallKind::SetLoop, source);
  c.loop = loop;
  calls_.push_back(c);
  if (auto it = voices_.find(source); it != voices_.end()) it->second.loop = loop;
}

void RecordingAudioBackend::Seek(int source, float seconds) {
  AudioCall c = Call(AudioCallKind::Seek, source);
  c.seconds = seconds;
  calls_.push_back(c);
  // The position is taken as given; one past the end is wrapped or ended by the next Update.
  if (auto it = voices_.find(source); it != voices_.end()) it->second.time = seconds;
}

bool RecordingAudioBackend::IsPlaying(int source) const { return voices_.count(source) > 0; }

float RecordingAudioBackend::Time(int source) const {
  auto it = voices_.find(source);
  return it == voices_.end() ? 0.f : it->second.time;
}

// With a clip of 2 seconds at 1.9 and a step of 0.2, the clock reaches 2.1: a looping voice wraps
// to 0.1, another is removed.
void RecordingAudioBackend::Update(float realDt) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.paused) v.time += realDt * v.pitch;
    if (v.time >= v.clip->length) {
      if (!v.loop) {
        it = voices_.erase(it);
        continue;
      }
      // A looping clip of zero length stays at 0, since fmod by zero would give NaN.
      v.time = v.clip->length > 0 ? std::fmod(v.time, v.clip->length) : 0.f;
    }
    ++it;
  }
  for (auto& s : oneShots_) {
    auto v = voices_.find(s.source);
    // One-shots halt while their source's voice is paused, but run on if it has none. Pitch does
    // not change their speed.
    if (v == voices_.end() || !v->second.paused) s.time += realDt;
  }
  std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length; });
}

// A negative source matches every source.
std::vector<AudioCall> RecordingAudioBackend::CallsOf(AudioCallKind kind, int source) const {
  std::vector<AudioCall> out;
  for (auto& c : calls_)
    if (c.kind == kind && (source < 0 || c.source == source)) out.push_back(c);
  return out;
}

// The pointer holds until the voice is erased by Stop or by Update at the clip's end.
const RecordingAudioBackend::Voice* RecordingAudioBackend::VoiceOf(int source) const {
  auto it = voices_.find(source);
  return it == voices_.end() ? nullptr : &it->second;
}

int RecordingAudioBackend::OneShotsPlaying(int source) const {
  return int(std::count_if(oneShots_.begin(), oneShots_.end(),
                           [&](const OneShot& s) { return s.source == source; }));
}

}  // namespace eng
