#pragma once

#include <functional>

#include "engine/core/Object.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

// What the hazards need from the level above them: the hero, its fate, the game's sound
// channels and the speed of a waypoint group. The level fills these in when it is built into
// the game; without it the hazards act on no hero and play nothing.
namespace hazards {

struct HeroLink {
  std::function<bool()> exists;
  std::function<bool()> isDead;
  // The hero dies: its death animation, the dead flag and the fail page two seconds later.
  std::function<void()> kill;
  // The hero's own reaction to a laser: shock, scare, level failed.
  std::function<void()> laserHit;
  // Through the sound manager, so the player's sound switch holds; a null source plays on the
  // shared effects channel.
  std::function<void(eng::AudioSource*, const eng::AudioClip*)> play;
  // The same, looping on `source` until it is stopped.
  std::function<void(eng::AudioSource*, const eng::AudioClip*)> playLoop;
  // The speed of a waypoint group (its Checkpoint), units per second; -1 when it has none.
  std::function<float(const eng::Object& group)> groupSpeed;
};

HeroLink& Link();

bool HeroExists();
bool HeroIsDead();
void KillHero();
void HeroLaserHit();
void Play(eng::AudioSource* source, const eng::AudioClip* clip);
void Play(const eng::AudioClip* clip);
void PlayLoop(eng::AudioSource* source, const eng::AudioClip* clip);

}  // namespace hazards
