/*
 * Forwards the hazards' questions and requests to callbacks kept in one shared HeroLink. While a
 * callback is unset, a question answers false and a request does nothing.
 */
#include "game/hazards/HeroLink.h"

namespace hazards {

HeroLink& Link() {
  // Built on the first call and shared afterwards, so callbacks assigned through this reference
  // reach later callers.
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
void Play(eng::AudioSource* source, const eng::AudioClip* clip, bool loop, float volume) {
  if (clip && Link().playWith) Link().playWith(source, clip, loop, volume);
}
void SetHeroAnim(const std::string& name) {
  if (Link().setAnim) Link().setAnim(name);
}
eng::Camera* LevelCamera() { return Link().levelCamera ? Link().levelCamera() : nullptr; }


}  // namespace hazards
