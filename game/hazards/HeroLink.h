#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace eng {
class AudioClip;
class AudioSource;
class Camera;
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
  // The same with the loop switch and the volume the caller chooses.
  std::function<void(eng::AudioSource*, const eng::AudioClip*, bool loop, float volume)> playWith;
  // The speed of a waypoint group (its Checkpoint), units per second; -1 when it has none.
  std::function<float(const eng::Object& group)> groupSpeed;
  // Hands the hero one of its animations by name ("Happy", "Finish", ...); only the pose: a plant's
  // sting shows "Die" without ending the level.
  std::function<void(const std::string& name)> setAnim;
  // The camera the level is seen through, or nullptr.
  std::function<eng::Camera*()> levelCamera;
};

HeroLink& Link();

bool HeroExists();
bool HeroIsDead();
void KillHero();
void HeroLaserHit();
void Play(eng::AudioSource* source, const eng::AudioClip* clip);
void Play(const eng::AudioClip* clip);
void Play(eng::AudioSource* source, const eng::AudioClip* clip, bool loop, float volume);
void SetHeroAnim(const std::string& name);
eng::Camera* LevelCamera();

}  // namespace hazards
