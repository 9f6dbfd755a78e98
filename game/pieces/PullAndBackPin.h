#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/hazards/AngryFishControler.h"
#include "game/hazards/Interactableobj.h"
#include "game/hazards/SharkControler.h"
#include "game/pieces/MoveThePin.h"

// A spring-back pin: every accepted swipe flips it between pushed in and pulled out and turns
// round the direction the next swipe needs. Its moving part glides towards the marker of its
// state by code.
class PullAndBackPin : public eng::Component {
 public:
  using MoveType = MoveThePin::MoveType;
  using PlayerAnimType = MoveThePin::PlayerAnimType;

  eng::Handle<eng::Animator> Anim;
  MoveType CurrentMoveType = MoveType::up;
  eng::Handle<PullAndBackPin> OtherPinReff;
  eng::Handle<eng::Object> MoveObject;
  eng::Handle<eng::Object> PinInitPosi;
  eng::Handle<eng::Object> PinEndPosi;
  float speed = 5;
  eng::Vec3 initPosi;
  eng::Vec3 FinalPosi;
  bool isMouseDown = false;  // pulled out
  int Moveindexvalue = 0;
  float MoveTime = 0;
  eng::Handle<eng::Object> Interactivobj;
  std::vector<eng::Handle<eng::Object>> EnableObject;
  std::vector<eng::Handle<eng::Object>> Disableobjects;
  eng::Handle<::SharkControler> SharkReff;
  int SharkPathIndex = 0;
  bool isReverse = false;
  PlayerAnimType PlayerAnim = PlayerAnimType::Idle;
  eng::Handle<AngryFishControler> AngryFishReff;
  int AngryFishPathIndex = 0;
  eng::Handle<eng::Object> LockObject;
  eng::Handle<eng::Object> OtherPinLockObj;
  bool isLock = true;  // pushed in

  void CheckCurrentMoveType();
  void CheckLockAndMove();
  void PinMoved();
  void SetPlayerIdleAnim();
  void Disableobj();
  void EnableObjs();
  void MoveToIdle();
  void SetAllCollidersStatus(bool on);
  void Disableinteractiveobj();
  void Disablepins();

  void PointerDown() override;
  void PointerDrag() override;
  void PointerUp() override;

 protected:
  void Started() override;
  void Frame() override;
 private:
  void Spring();
};
