#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/hazards/AngryFishControler.h"
#include "game/hazards/Interactableobj.h"
#include "game/hazards/SharkControler.h"

class PullAndBackPin;

// A sliding pin: one swipe in its direction plays its slide and, `MoveTime` later, releases
// what it held: objects switched, creatures sent, other pins locked or freed, and perhaps the
// hero sent on to a checkpoint.
class MoveThePin : public eng::Component {
 public:
  enum class MoveType { up = 0, down = 1, left = 2, right = 3 };
  enum class PlayerAnimType { Idle = 0, Scare = 1, Happy = 2 };

  eng::Handle<eng::Animator> Anim;
  MoveType CurrentMoveType = MoveType::up;
  bool isLastMove = false;
  bool isLock = false;
  eng::Handle<eng::Object> Pinobj;
  eng::Vec3 initPosi;
  eng::Vec3 FinalPosi;
  bool isMouseDown = false;
  int Moveindexvalue = 0;
  float MoveTime = 0;
  eng::Handle<eng::Object> Interactivobj;
  std::vector<eng::Handle<eng::Object>> EnableObject;
  std::vector<eng::Handle<eng::Object>> Disableimmediate;
  std::vector<eng::Handle<eng::Object>> Disableobjects;
  float Disabletimer = 0;
  float Disableinteractiveobjtimervalue = 30;
  eng::Handle<MoveThePin> Changemovepointindexref;
  eng::Handle<PullAndBackPin> Changemovepointindexref2;
  int Changemoveindexvalue = 0;
  eng::Handle<MoveThePin> Lockthispinref;
  bool Lockedbyotherpin = false;
  eng::Handle<MoveThePin> Restrictionpin;
  eng::Handle<::SharkControler> SharkReff;
  int SharkPathIndex = 0;
  bool isReverse = false;
  std::vector<eng::Handle<::SharkControler>> SharkControler;
  std::vector<int> SharkMoveIndex;
  eng::Handle<AngryFishControler> AngryFishReff;
  int AngryFishPathIndex = 0;
  PlayerAnimType PlayerAnim = PlayerAnimType::Idle;
  std::vector<eng::Handle<eng::Animator>> AnimationObj;
  float AnimationPlayTime = 0;
  // Shown while the pin cannot be moved (locked for good or held by another pin).
  eng::Handle<eng::Object> LockSign;

  // The one axis of `type` compared, strictly, from the press point to the latest point.
  static bool SwipeAccepted(MoveType type, eng::Vec3 from, eng::Vec3 to);
  static MoveType Reversed(MoveType type);
  // The world direction a swipe of this kind goes.
  static eng::Vec3 Direction(MoveType type);
  static std::string AnimName(PlayerAnimType type);

  void CheckCurrentMoveType();
  void CheckLockAndMove();
  void PinMoved();
  void MoveToIdle();
  void SetPlayerIdleAnim();
  void SetAllCollidersStatus(bool on);
  void DisableimmediateObjects();
  void EnableObjs();
  void Disableobj();
  void Disableinteractiveobj();
  void Disablepins();
  void ShowAnimation();

  void PointerDown() override;
  void PointerDrag() override;
  void PointerUp() override;

 protected:
  void Started() override;
  void Frame() override;

 private:
  void Trigger(const char* name);
  void ShowLockSign();
  // A pin that holds another locked is linked to it by colour and a chain from its ring to the
  // other's padlock, shown until it lets the other go.
  void LinkToLockedPin();
  void ShowLockChain();
  eng::Handle<eng::Object> chain_;
};
