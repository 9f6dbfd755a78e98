#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Collider2D;
class ParticleSystem;
}
class Pointhandler;
class Camfollow;

// The hero: stands still until a moved piece sends it to a checkpoint, then walks that
// checkpoint's waypoints in the physics step. Its contacts decide the level: hazards kill it,
// the exit zone wins.
class Playercontroller : public eng::Component {
 public:
  eng::Handle<eng::Animator> Playeranim;
  float Assignspeedvalue = 0;  // target speed of the current walk, units per second
  static inline bool Isdead = false;
  bool Movetonextpoint = false;  // walking
  eng::Handle<eng::Object> Nextpoint;  // the checkpoint of the current walk
  static inline eng::Handle<Playercontroller> Obj;
  // Development runs only (`--dev-keys`): F sends the hero on to the next checkpoint, past
  // whatever puzzle stands in the way.
  static inline bool Devkeys = false;
  eng::Handle<Pointhandler> _pointhandlerref;
  eng::Handle<Camfollow> _Camfollowref;
  float Cameraoffsetvalue = 0;  // camera x offset applied when the walk ends
  std::vector<eng::Vec3> Path;  // world positions of the current walk's waypoints
  int Pathindexvalue = 0;       // the waypoint being approached
  float Speedvalue = 0;
  eng::Handle<eng::Object> Waterspalshparticle;
  eng::Handle<eng::Object> ShockEffect;
  eng::Handle<eng::Object> WaterBubbles;
  bool Stopnow = false;  // the level is won
  eng::Handle<eng::Object> Blood;
  int hits = 0;
  eng::Handle<eng::Object> gasObj;
  bool burnStarted = false;

  // Closer than this to a waypoint counts as there.
  static constexpr float kReachDistance = 0.1f;
  // Level 1's later walks speed up by this much per second.
  static constexpr float kLevelOneAcceleration = 1.5f;
  static constexpr float kFirstWalkDelay = 0.5f;
  static constexpr float kFailPageDelay = 2.f;
  static constexpr int kDeathVibrationMs = 1000;

  void SetPlayerInitPosi();
  void SetPlayerPath();
  void MovePlayer();
  void Movetonextpointfunc(int checkpoint);
  void Changetargetnow();
  // Whether the walk to `checkpoint` would take the hero through something solid that stands:
  // a wall, a closed gate or a pin bar still in place (not a drop, a falling stone, a bomb or a
  // creature, which he meets as they come). Looks along the straight lines from where he stands
  // through the checkpoint's waypoints, at his knees, waist and head.
  bool WayIsClear(int checkpoint) const;
  void SetPlayerAnim(std::string name);
  void LaserHit();
  void Showlevelfail();
  void Showlevelcomplete();
  void Showwatersplash();
  void EnableFollownow();
  void ScareSound();
  void ScreamSound();
  void HappySound();
  void HappyFinishSound();
  void DestroySelf();

  void TriggerEnter(eng::Collider2D& other) override;
  void TriggerStay(eng::Collider2D& other) override;
  void ParticleCollision(eng::Object& other) override;

 protected:
  void Created() override;
  void Started() override;
  void PhysicsStep() override;

 private:
  void Walk(float dt);
  void Die();
  void AttachTo(eng::Object& piece);
  void Trigger(const std::string& name);
  Camfollow* Camera() const;
  Pointhandler* Registry() const;
  eng::ParticleSystem* Bubbles() const;

  long shortcutFrame_ = -1;  // the frame whose F press was taken
};
