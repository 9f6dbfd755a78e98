/*
 * Plays each source's voice and one-shots on SDL_mixer channels of one device that all backends
 * share. Open counts the device's users, and the last destructor frees the chunks and closes it.
 * Play and PlayOneShot fetch a cached chunk and take a channel. Update must then run regularly, as
 * it moves the voices' clocks, restarts looping ones and frees the channels of sounds that have
 * ended.
 */
#include "engine/sdl/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"

namespace eng::sdl {

namespace {

// The one audio device, shared by the backends of every world alive (a scene test may build
// several): its clips and its channels.
struct Device {
  int users = 0;
  std::map<std::string, Mix_Chunk*> chunks;  // null: failed to load
  std::vector<bool> channelUsed;
};

Device& TheDevice() {
  static Device device;
  return device;
}

// A failed load is cached as null too, so a missing file is tried and logged once while the device
// stays open. The cache owns the chunks; callers must not free them.
Mix_Chunk* ChunkOf(const AudioClip& clip) {
  Device& d = TheDevice();
  std::string key = clip.path.string();
  if (auto it = d.chunks.find(key); it != d.chunks.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
  if (!chunk) LogError("audio: cannot load clip \"" + clip.name + "\" from " + key + ": " + Mix_GetError());
  d.chunks[key] = chunk;
  return chunk;
}

// Hands out the lowest free channel. When all are taken the mixer grows by 16: with 32 in use it
// goes to 48 and channel 32 is returned.
int TakeChannel() {
  Device& d = TheDevice();
  for (std::size_t i = 0; i < d.channelUsed.size(); ++i)
    if (!d.channelUsed[i]) {
      d.channelUsed[i] = true;
      return int(i);
    }
  int n = int(d.channelUsed.size());
  Mix_AllocateChannels(n + 16);
  d.channelUsed.resize(std::size_t(n) + 16, false);
  d.channelUsed[std::size_t(n)] = true;
  return n;
}

// Ignores a channel outside the table, such as the -1 of a voice already released.
void GiveBack(int channel) {
  Device& d = TheDevice();
  if (channel < 0 || channel >= int(d.channelUsed.size())) return;
  Mix_HaltChannel(channel);
  d.channelUsed[std::size_t(channel)] = false;
}

int MixVolume(float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& why) {
  Device& d = TheDevice();
  if (d.users == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = std::string("no audio: ") + SDL_GetError();
      return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      why = std::string("cannot open the audio device: ") + Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    d.channelUsed.assign(std::size_t(Mix_AllocateChannels(32)), false);
  }
  ++d.users;
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
  // Other backends may still be using the device, so this one gives back its own channels before
  // the user count is checked.
  for (auto& [source, voice] : voices_) Release(voice);
  for (const OneShot& s : oneShots_) GiveBack(s.channel);
  Device& d = TheDevice();
  if (--d.users > 0) return;
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : d.chunks)
    if (chunk) Mix_FreeChunk(chunk);
  d.chunks.clear();
  d.channelUsed.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Halts the channel before freeing the partial chunk it may be playing. A second call on the same
// voice does nothing.
void MixerAudioBackend::Release(Voice& v) {
  GiveBack(v.channel);
  v.channel = -1;
  if (v.partial) Mix_FreeChunk(v.partial);
  v.partial = nullptr;
}

// The volume is set first because the channel still has its last user's. A paused voice is paused
// again at once, so a Seek during a pause stays silent until Resume.
void MixerAudioBackend::Start(Voice& v, Mix_Chunk* chunk, bool loop) {
  Mix_Volume(v.channel, MixVolume(v.volume));
  Mix_PlayChannel(v.channel, chunk, loop ? -1 : 0);
  if (v.paused) Mix_Pause(v.channel);
}

// Ends the source's current voice even when the new clip cannot be loaded; its one-shots play on.
// The voice keeps a pointer to the clip, so the clip must outlive it.
void MixerAudioBackend::Play(int source, const AudioClip& clip, bool loop, float volume, float /*pitch*/) {
  Mix_Chunk* chunk = ChunkOf(clip);
  auto it = voices_.find(source);
  if (it != voices_.end()) Release(it->second), voices_.erase(it);
  if (!chunk) return;
  Voice& v = voices_[source];
  v = Voice{TakeChannel(), &clip, loop, false, volume, 0, nullptr};
  Start(v, chunk, loop);
}

void MixerAudioBackend::PlayOneShot(int source, const AudioClip& clip, float volume) {
  Mix_Chunk* chunk = ChunkOf(clip);
  if (!chunk) return;
  int channel = TakeChannel();
  Mix_Volume(channel, MixVolume(volume));
  Mix_PlayChannel(channel, chunk, 0);
  oneShots_.push_back({source, channel});
}

void MixerAudioBackend::Stop(int source) {
  if (auto it = voices_.find(source); it != voices_.end()) Release(it->second), voices_.erase(it);
  std::erase_if(oneShots_, [&](const OneShot& s) {
    if (s.source != source) return false;
    GiveBack(s.channel);
    return true;
  });
}

void MixerAudioBackend::Pause(int source) {
  if (auto it = voices_.find(source); it != voices_.end()) {
    // Tells Update that this voice has not ended and that its clock must stand still.
    it->second.paused = true;
    Mix_Pause(it->second.channel);
  }
  for (const OneShot& s : oneShots_)
    if (s.source == source) Mix_Pause(s.channel);
}

void MixerAudioBackend::Resume(int source) {
  if (auto it = voices_.find(source); it != voices_.end()) {
    it->second.paused = false;
    Mix_Resume(it->second.channel);
  }
  for (const OneShot& s : oneShots_)
    if (s.source == source) Mix_Resume(s.channel);
}

void MixerAudioBackend::SetVolume(int source, float volume) {
  if (auto it = voices_.find(source); it != voices_.end()) {
    it->second.volume = volume;
    Mix_Volume(it->second.channel, MixVolume(volume));
  }
}

void MixerAudioBackend::SetLoop(int source, bool loop) {
  auto it = voices_.find(source);
  if (it == voices_.end() || it->second.loop == loop) return;
  Voice& v = it->second;
  v.loop = loop;
  // A looping chunk is let run to the end of its current round; a voice that starts looping
  // is restarted by Update when its round ends.
  if (!loop && v.clip && v.clip->length > 0 && !v.partial) {
    // With a 2 s clip at time 5, 1 s of the round is left, so the channel expires in 1000 ms. The
    // minimum is 1 because the mixer takes 0 as no expiry.
    float left = v.clip->length - std::fmod(v.time, v.clip->length);
    Mix_ExpireChannel(v.channel, std::max(1, int(left * 1000)));
  }
}

// SDL_mixer cannot jump inside a chunk, so the rest of the clip is played once as a chunk of its
// own. If the voice loops, Update then goes back to the whole clip.
void MixerAudioBackend::Seek(int source, float seconds) {
  auto it = voices_.find(source);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  Mix_Chunk* whole = ChunkOf(*v.clip);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!whole || !Mix_QuerySpec(&frequency, &format, &channels)) return;
  // The offset must fall on a whole frame to keep samples and channels aligned. In 16-bit stereo
  // at 44100 Hz a frame is 4 bytes, so 1.5 s is frame 66150, byte 264600.
  Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  float length = float(whole->alen / frameBytes) / float(frequency);
  seconds = std::max(seconds, 0.f);
  if (v.loop && length > 0) seconds = std::fmod(seconds, length);
  Uint32 offset = Uint32(double(seconds) * frequency) * frameBytes;
  Mix_HaltChannel(v.channel);
  if (v.partial) Mix_FreeChunk(v.partial), v.partial = nullptr;
  v.time = seconds;
  if (offset >= whole->alen) return;  // Update sees it ended
  // Points into the whole chunk's samples without copying them; the cache keeps that chunk until
  // the device closes.
  v.partial = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
  if (v.partial) Start(v, v.partial, false);
}

bool MixerAudioBackend::IsPlaying(int source) const { return voices_.count(source) > 0; }

// The clock runs on across rounds and is wrapped here: with a 2 s clip, 5 s reads as 1 when
// looping and as 2 when not.
float MixerAudioBackend::Time(int source) const {
  auto it = voices_.find(source);
  if (it == voices_.end()) return 0;
  const Voice& v = it->second;
  float length = v.clip ? v.clip->length : 0;
  if (length <= 0) return v.time;
  return v.loop ? std::fmod(v.time, length) : std::min(v.time, length);
}

int MixerAudioBackend::ChannelOf(int source) const {
  auto it = voices_.find(source);
  return it == voices_.end() ? -1 : it->second.channel;
}

void MixerAudioBackend::Update(float realDt) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (v.paused || Mix_Playing(v.channel)) {
      if (!v.paused) v.time += realDt;
      ++it;
      continue;
    }
    // A looping voice gets here when the rest after a seek has run out, or when looping was turned
    // on during a single play. It restarts from the top, now looped by the mixer.
    if (v.loop) {
      if (v.partial) Mix_FreeChunk(v.partial), v.partial = nullptr;
      v.time = 0;
      if (Mix_Chunk* whole = ChunkOf(*v.clip)) {
        Start(v, whole, true);
        ++it;
        continue;
      }
    }
    Release(v);
    it = voices_.erase(it);
  }
  std::erase_if(oneShots_, [](const OneShot& s) {
    if (Mix_Playing(s.channel) || Mix_Paused(s.channel)) return false;
    GiveBack(s.channel);
    return true;
  });
}

std::unique_ptr<AudioBackend> OpenDesktopAudio() {
  // A machine without sound stays without it: it is tried and reported once.
  static bool silent = false;
  std::string why;
  if (!silent) {
    if (auto mixer = MixerAudioBackend::Open(why)) return mixer;
    Log("audio: playing silently (" + why + ")");
    silent = true;
  }
  return std::make_unique<RecordingAudioBackend>();
}

}  // namespace eng::sdl
