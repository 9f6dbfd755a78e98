/*
 * Turns accepted swipes into a two-state pin. The pointer events feed the swipe helpers,
 * `CheckCurrentMoveType` tests the swipe, and `CheckLockAndMove` flips the state, which `Frame`
 * follows by gliding the bar. The effects on hero, shark, fish and hazard wait for `PinMoved`,
 * `MoveTime` after the flip. `isMouseDown` and `isLock` describe the same state from opposite
 * sides and have to change together.
 */
#include "game/pieces/PullAndBackPin.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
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
  // These objects start switched off, as they are again after each push back in.
  Disableobj();
}

void PullAndBackPin::Frame() {
  if (pieces::HeroIsDead() || !MoveObject) return;
  // The target is chosen anew each frame, so a flip in mid-glide turns the bar round from wherever
  // it is.
  const eng::Handle<eng::Object>& target = isMouseDown ? PinEndPosi : PinInitPosi;
  if (!target) return;
  // With the default speed of 5, a frame of 0.02 s gives a step of 0.1.
  float t = world().time().deltaTime * speed;
  MoveObject->SetPosition(eng::Approach(MoveObject->position(), target->position(), t));
}

void PullAndBackPin::PointerDown() { pieces::SwipeStarted(*this); }
void PullAndBackPin::PointerDrag() { pieces::SwipeMoved(*this); }
void PullAndBackPin::PointerUp() { pieces::SwipeMoved(*this); }

void PullAndBackPin::CheckCurrentMoveType() {
  if (MoveThePin::SwipeAccepted(CurrentMoveType, initPosi, FinalPosi)) CheckLockAndMove();
}

void PullAndBackPin::CheckLockAndMove() {
  if (pieces::HeroIsDead()) return;
  // Turned round on both branches, so the swipe that pulled the pin out is not the one that pushes
  // it back.
  CurrentMoveType = MoveThePin::Reversed(CurrentMoveType);
  // The two branches work on different lists: pushing in switches off `Disableobjects`, pulling
  // out switches on `EnableObject`. An object that should come and go with the pin has to be in
  // both.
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
  Spring();
  // `PinMoved` reads `isLock` when it runs, so it acts on the state the pin has then, not the one
  // it had here.
  Invoke("PinMoved", MoveTime);
}

// The pin's spring shows at every toggle: its ring bounces as the bar flies out or snaps back.
void PullAndBackPin::Spring() {
  eng::Object* bar = MoveObject.get();
  if (!bar) return;
  for (eng::SpriteRenderer* s : bar->GetComponentsInChildren<eng::SpriteRenderer>()) {
    // `rfind` from position 0 is a starts-with test: "pieces/pin_ring_2" would pass,
    // "old/pieces/pin_ring" would not.
    if (s->sprite.picture.rfind("pieces/pin_ring", 0) != 0) continue;
    eng::Object& ring = s->object();
    // A bounce cut short leaves the ring at an in-between scale. Going back to 1 first keeps quick
    // toggles from adding up to a misshapen ring.
    eng::Tween::Cancel(ring);
    ring.SetLocalScale({1, 1, 1});
    eng::Tween::PunchScale(ring, {0.45f, 0.45f, 0}, 0.5f);
  }
}

void PullAndBackPin::PinMoved() {
  pieces::SendHeroOn(*this, Moveindexvalue, MoveThePin::AnimName(PlayerAnim));
  if (SharkReff) {
    // The shark gets its real path index on the first run only. Later toggles pass `kPathUsed`,
    // but still hand on the current `isLock`.
    SharkReff->SetPath(SharkPathIndex, isReverse);
    SharkReff->isLock = isLock;
    SharkPathIndex = pieces::kPathUsed;
  }
  // A hazard that has already been started is left alone.
  if (Interactivobj)
    if (auto* hazard = Interactivobj->GetComponent<Interactableobj>(); hazard && !hazard->Startactionnow)
      hazard->Startactionnow = true;
  if (AngryFishReff) {
    AngryFishReff->SetPath(AngryFishPathIndex);
    AngryFishPathIndex = pieces::kPathUsed;
  }
  // Marks the partner's path for the fish as used, so once this pin has moved, the partner's own
  // `PinMoved` can no longer choose the way.
  if (OtherPinReff) OtherPinReff->AngryFishPathIndex = pieces::kPathUsed;
  eng::Collider2D* blocker = LockObject ? LockObject->GetComponent<eng::Collider2D>() : nullptr;
  // Pushed in, the pin opens the way: the blocker's collider goes off, and with it
  // `OtherPinLockObj`, which is looked at only when `LockObject` is set. Pulled out, only the
  // collider comes back.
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
void PullAndBackPin::Disableobj() { eng::SetActive(Disableobjects, false); }
void PullAndBackPin::EnableObjs() { eng::SetActive(EnableObject, true); }

void PullAndBackPin::MoveToIdle() {
  SetAllCollidersStatus(true);
  if (Anim) Anim->SetTrigger("idle");
}

void PullAndBackPin::SetAllCollidersStatus(bool on) { pieces::SetCollidersEnabled(object(), on); }
void PullAndBackPin::Disableinteractiveobj() { eng::SetActive(Interactivobj, false); }
void PullAndBackPin::Disablepins() { eng::SetActive(MoveObject, false); }
