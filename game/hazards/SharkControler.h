#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/hazards/Interactableobj.h"

// A shark in the water: when a pin lets it go it swims its waypoints once to the end, or, with
// `IsMoveloop`, back and forth between a zone named "InitPoint" and one named "EndPoint",
// turning by mirroring its picture. It bites the hero it touches, and lava, a bomb, a blade,
// an arrow or a poisonous cloud kill it.
class SharkControler : public Interactableobj {
 public:
  eng::Handle<eng::Animator> Anim;
  std::vector<eng::Handle<eng::Object>> WayPoints;  // the waypoint groups
  std::vector<eng::Vec3> Path;
  int Pathindexvalue = 0;
  float Speedvalue = 5;
  eng::Handle<eng::Object> Effect;  // burn or blast
  eng::Handle<eng::Object> DisableObj;
  eng::Handle<eng::Object> DisableAfterMove;
  eng::Handle<eng::Object> BloodEffect;
  std::vector<eng::Handle<eng::Object>> EnableObjAfterDie;
  bool isLock = false;  // held by a spring-back pin
  eng::Vec3 ScaleVal;
  eng::Handle<eng::AudioSource> audiosource;
  const eng::AudioClip* SharkTeethSound = nullptr;
  const eng::AudioClip* SharkTeethBite = nullptr;
  const eng::AudioClip* LavaFall = nullptr;
  const eng::AudioClip* AccidSpray = nullptr;
  const eng::AudioClip* Chopped = nullptr;
  const eng::AudioClip* BomSound = nullptr;
  bool IsMoveloop = false;
  bool isReach = false;  // patrolling back towards the first waypoint
  int hits = 0;
  eng::Handle<eng::Object> gasObj;
  bool burnStarted = false;

  // Takes the path of group `group` and sets off; `reverse` faces the other way.
  void SetPath(int group, bool reverse);
  // Kills the shark; `cause` is the tag of what killed it ("" for a cloud or a laser).
  void KillShark(std::string cause);
  void DestroySelf();
  void AfterDieAnim();

  void TriggerEnter(eng::Collider2D& other) override;
  void ParticleCollision(eng::Object& other) override;

 protected:
  void Started() override;
  void Frame() override;

 private:
  void Bite();
  void Trigger(const std::string& name);
};
