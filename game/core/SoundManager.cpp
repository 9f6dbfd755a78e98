#include "game/core/SoundManager.h"

#include "engine/core/FieldTypes.h"
#include "game/core/Settingspagehandler.h"

namespace {

// Every call restarts the channel: a new clip cuts the old one, the same clip starts over. A
// channel given no clip (an entry left empty in the scene) falls silent rather than repeating
// what it played before.
void Restart(eng::AudioSource& source, const eng::AudioClip* clip, bool loop, float volume) {
  source.Stop();
  source.clip = clip;
  source.loop = loop;
  source.volume = volume;
  source.Play();
}

}  // namespace

PE_COMPONENT(SoundManager, eng::Component) {
  t.Field("BgSource", &SoundManager::BgSource);
  t.Field("CharacterSource", &SoundManager::CharacterSource);
  t.Field("OtherSource", &SoundManager::OtherSource);
  t.Field("InGame", &SoundManager::InGame);
  t.Field("Lc", &SoundManager::Lc);
  t.Field("LF", &SoundManager::LF);
  t.Field("Menu", &SoundManager::Menu);
  t.Field("Scare", &SoundManager::Scare);
  t.Field("Scream", &SoundManager::Scream);
  t.Field("Shock", &SoundManager::Shock);
  t.Field("Happy", &SoundManager::Happy);
  t.Field("Happy2", &SoundManager::Happy2);
  t.Field("Happy3", &SoundManager::Happy3);
  t.Field("PinSound", &SoundManager::PinSound);
  t.Field("Button", &SoundManager::Button);
  t.Field("Coins", &SoundManager::Coins);
  t.Field("StarSound", &SoundManager::StarSound);
}

void SoundManager::Created() { Obj = this; }

void SoundManager::PlayBgSound(const eng::AudioClip* clip, bool loop) {
  eng::AudioSource* music = BgSource.get();
  if (!music) return;
  if (Settingspagehandler::GetMusic()) {
    music->Stop();
    return;
  }
  // The music keeps its own mixer volume from the scene.
  Restart(*music, clip, loop, music->volume);
}

void SoundManager::PlayCharacterSound(const eng::AudioClip* clip, float volume) {
  eng::AudioSource* voice = CharacterSource.get();
  if (!voice) return;
  if (Settingspagehandler::GetSound()) {
    voice->Stop();
    return;
  }
  Restart(*voice, clip, voice->loop, volume);
}

void SoundManager::PlayOtherSound(const eng::AudioClip* clip, bool loop, float volume) {
  eng::AudioSource* effects = OtherSource.get();
  if (!effects) return;
  if (Settingspagehandler::GetSound()) {
    effects->Stop();
    return;
  }
  Restart(*effects, clip, loop, volume);
}

void SoundManager::PlayOtherSound(eng::AudioSource* source, const eng::AudioClip* clip, bool loop,
                                  float volume) {
  if (!source) return;
  if (Settingspagehandler::GetSound()) {
    source->Stop();
    return;
  }
  Restart(*source, clip, loop, volume);
}

const eng::AudioClip* SoundManager::StarClip(int index) const {
  if (index < 0 || index >= int(StarSound.size())) return nullptr;
  return StarSound[size_t(index)];
}
