#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/hazards/Interactableobj.h"

// An angry fish: swims its waypoints once when a pin or a zone sends it, and keeps swimming
// after the hero it bit. Acid, blades, bombs, arrows, clouds and lasers kill it.
class AngryFishControler : public Interactableobj {
 public:
  eng::Handle<eng::Animator> Anim;
  std::vector<eng::Handle<eng::Object>> WayPoints;
  std::vector<eng::Vec3> Path;
  int Pathindexvalue = 0;
  float Speedvalue = 5;
  eng::Handle<eng::Object> Effect;
  eng::Handle<eng::Object> BloodEffect;
  eng::Handle<eng::Object> DisableObj;
  eng::Handle<eng::Object> DisableAfterMove;
  float DisableTime = 0;
  const eng::AudioClip* AccidFall = nullptr;
  const eng::AudioClip* AccidSpray = nullptr;
  const eng::AudioClip* LaserSound = nullptr;
  const eng::AudioClip* ChoppedSound = nullptr;
  int hits = 0;
  eng::Handle<eng::Object> gasObj;
  bool burnStarted = false;

  // Fills the path of group `group` and sets off (SetPath) or waits (InitiPath).
  void SetPath(int group);
  void InitiPath(int group);
  // A trigger zone the hero walks into: a fish left lying still in the scene (`Isdead` set there)
  // wakes and swims `group`; one that has been killed stays dead where it lies.
  void WakeOnPath(int group);
  // Killed in play (lava, a blade, a bomb, an arrow, a cloud, a laser): final for the level.
  bool Killed() const { return killed_; }
  void KillTheFish();
  void DestroySelf();
  void DisableObject();
  void AfterDieAnim();

  void TriggerEnter(eng::Collider2D& other) override;
  void ParticleCollision(eng::Object& other) override;

 protected:
  void Started() override;
  void Frame() override;

 private:
  bool FillPath(int group);
  void Die();
  bool killed_ = false;
  void Trigger(const std::string& name);
};
