#include "game/core/SoundManager.h"

PE_COMPONENT(SoundManager, eng::Component) {}

void SoundManager::Created() { Obj = this; }
void SoundManager::PlayBgSound(const eng::AudioClip*, bool) {}
void SoundManager::PlayCharacterSound(const eng::AudioClip*, float) {}
void SoundManager::PlayOtherSound(const eng::AudioClip*, bool, float) {}
void SoundManager::PlayOtherSound(eng::AudioSource*, const eng::AudioClip*, bool, float) {}
const eng::AudioClip* SoundManager::StarClip(int) const { return nullptr; }
