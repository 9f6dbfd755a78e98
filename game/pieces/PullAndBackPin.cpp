#include "game/pieces/PullAndBackPin.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Collider3D.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "game/pieces/PieceActions.h"

PE_COMPONENT(PullAndBackPin, eng::Component) {
  t.Field("Anim", &PullAndBackPin::Anim);
  t.Field("CurrentMoveType", &PullAndBackPin::CurrentMoveType);
  t.Field("OtherPinReff", &PullAndBackPin::OtherPinReff);
  t.Field("MoveObject", &PullAndBackPin::MoveObject);
  t.Field("PinInitPosi", &PullAndBackPin::PinInitPosi);
  t.Field("PinEndPosi", &PullAndBackPin::PinEndPosi);
  t.Field("speed", &PullAndBackPin::speed);
  t.Field("initPosi", &PullAndBackPin::initPosi);
  t.Field("FinalPosi", &PullAndBackPin::FinalPosi);
  t.Field("isMouseDown", &PullAndBackPin::isMouseDown);
  t.Field("Moveindexvalue", &PullAndBackPin::Moveindexvalue);
  t.Field("MoveTime", &PullAndBackPin::MoveTime);
  t.Field("Interactivobj", &PullAndBackPin::Interactivobj);
  t.Field("EnableObject", &PullAndBackPin::EnableObject);
  t.Field("Disableobjects", &PullAndBackPin::Disableobjects);
  t.Field("SharkReff", &PullAndBackPin::SharkReff);
  t.Field("SharkPathIndex", &PullAndBackPin::SharkPathIndex);
  t.Field("isReverse", &PullAndBackPin::isReverse);
  t.Field("PlayerAnim", &PullAndBackPin::PlayerAnim);
  t.Field("AngryFishReff", &PullAndBackPin::AngryFishReff);
  t.Field("AngryFishPathIndex", &PullAndBackPin::AngryFishPathIndex);
  t.Field("LockObject", &PullAndBackPin::LockObject);
  t.Field("OtherPinLockObj", &PullAndBackPin::OtherPinLockObj);
  t.Field("isLock", &PullAndBackPin::isLock);
  t.Method("CheckCurrentMoveType", &PullAndBackPin::CheckCurrentMoveType);
  t.Method("CheckLockAndMove", &PullAndBackPin::CheckLockAndMove);
  t.Method("PinMoved", &PullAndBackPin::PinMoved);
  t.Method("SetPlayerIdleAnim", &PullAndBackPin::SetPlayerIdleAnim);
  t.Method("Disableobj", &PullAndBackPin::Disableobj);
  t.Method("EnableObjs", &PullAndBackPin::EnableObjs);
  t.Method("MoveToIdle", &PullAndBackPin::MoveToIdle);
  t.Method("SetAllCollidersStatus", &PullAndBackPin::SetAllCollidersStatus);
  t.Method("Disableinteractiveobj", &PullAndBackPin::Disableinteractiveobj);
  t.Method("Disablepins", &PullAndBackPin::Disablepins);
}

void PullAndBackPin::Started() {
  if (Anim) Anim->SetEnabled(false);
  Disableobj();
}

void PullAndBackPin::Frame() {
  if (pieces::HeroIsDead() || !MoveObject) return;
  const eng::Handle<eng::Object>& target = isMouseDown ? PinEndPosi : PinInitPosi;
  if (!target) return;
  float t = world().time().deltaTime * speed;
  MoveObject->SetPosition(eng::Approach(MoveObject->position(), target->position(), t));
}

void PullAndBackPin::PointerDown() { initPosi = eng::Input::mousePosition(); }

void PullAndBackPin::PointerDrag() {
  FinalPosi = eng::Input::mousePosition();
  CheckCurrentMoveType();
}

void PullAndBackPin::PointerUp() {
  FinalPosi = eng::Input::mousePosition();
  CheckCurrentMoveType();
}

void PullAndBackPin::CheckCurrentMoveType() {
  if (MoveThePin::SwipeAccepted(CurrentMoveType, initPosi, FinalPosi)) CheckLockAndMove();
}

void PullAndBackPin::CheckLockAndMove() {
  if (pieces::HeroIsDead()) return;
  CurrentMoveType = MoveThePin::Reversed(CurrentMoveType);
  if (isMouseDown) {
    isMouseDown = false;
    isLock = true;
    pieces::PlayPinSound();
    Disableobj();
  } else {
    isLock = false;
    isMouseDown = true;
    pieces::PlayPinSound();
    EnableObjs();
  }
  Invoke("PinMoved", MoveTime);
}

void PullAndBackPin::PinMoved() {
  if (pieces::HeroExists() && Moveindexvalue != 100 && Moveindexvalue >= 1) {
    pieces::MoveHero(Moveindexvalue);
    pieces::SetHeroAnim(MoveThePin::AnimName(PlayerAnim));
    CancelInvoke("SetPlayerIdleAnim");
    Invoke("SetPlayerIdleAnim", 1);
  }
  if (SharkReff) {
    SharkReff->SetPath(SharkPathIndex, isReverse);
    pieces::SetFlag(SharkReff->object(), "SharkControler", "isLock", isLock);
    SharkPathIndex = 100;
  }
  if (Interactivobj)
    if (auto* hazard = Interactivobj->GetComponent<Interactableobj>(); hazard && !hazard->Startactionnow)
      hazard->Startactionnow = true;
  if (AngryFishReff) {
    AngryFishReff->SetPath(AngryFishPathIndex, false);
    AngryFishPathIndex = 100;
  }
  if (OtherPinReff) OtherPinReff->AngryFishPathIndex = 100;
  eng::Collider2D* blocker = LockObject ? LockObject->GetComponent<eng::Collider2D>() : nullptr;
  if (isLock) {
    if (LockObject) {
      if (blocker) blocker->SetEnabled(false);
      if (OtherPinLockObj) OtherPinLockObj->SetActive(false);
    }
    return;
  }
  if (blocker && !blocker->enabled()) blocker->SetEnabled(true);
}

void PullAndBackPin::SetPlayerIdleAnim() { pieces::SetHeroAnim("Idle"); }
void PullAndBackPin::Disableobj() { pieces::SetActive(Disableobjects, false); }
void PullAndBackPin::EnableObjs() { pieces::SetActive(EnableObject, true); }

void PullAndBackPin::MoveToIdle() {
  SetAllCollidersStatus(true);
  if (Anim) Anim->SetTrigger("idle");
}

void PullAndBackPin::SetAllCollidersStatus(bool on) {
  for (auto* c : object().GetComponents<eng::Collider3D>()) c->SetEnabled(on);
}

void PullAndBackPin::Disableinteractiveobj() {
  if (Interactivobj) Interactivobj->SetActive(false);
}

void PullAndBackPin::Disablepins() {
  if (MoveObject) MoveObject->SetActive(false);
}
