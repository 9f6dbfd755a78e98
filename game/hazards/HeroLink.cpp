#include "game/hazards/HeroLink.h"

namespace hazards {

HeroLink& Link() {
  static HeroLink link;
  return link;
}

bool HeroExists() { return Link().exists && Link().exists(); }
bool HeroIsDead() { return Link().isDead && Link().isDead(); }
void KillHero() {
  if (Link().kill) Link().kill();
}
void HeroLaserHit() {
  if (Link().laserHit) Link().laserHit();
}
void Play(eng::AudioSource* source, const eng::AudioClip* clip) {
  if (clip && Link().play) Link().play(source, clip);
}
void Play(const eng::AudioClip* clip) { Play(nullptr, clip); }

void PlayLoop(eng::AudioSource* source, const eng::AudioClip* clip) {
  if (source && clip && Link().playLoop) Link().playLoop(source, clip);
}

}  // namespace hazards
