#include "game/pieces/MoveThePin.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "game/pieces/PieceActions.h"
#include "game/pieces/PinContrloller.h"
#include "game/pieces/PullAndBackPin.h"

PE_COMPONENT(MoveThePin, eng::Component) {
  t.Field("Anim", &MoveThePin::Anim);
  t.Field("CurrentMoveType", &MoveThePin::CurrentMoveType);
  t.Field("isLastMove", &MoveThePin::isLastMove);
  t.Field("isLock", &MoveThePin::isLock);
  t.Field("Pinobj", &MoveThePin::Pinobj);
  t.Field("initPosi", &MoveThePin::initPosi);
  t.Field("FinalPosi", &MoveThePin::FinalPosi);
  t.Field("isMouseDown", &MoveThePin::isMouseDown);
  t.Field("Moveindexvalue", &MoveThePin::Moveindexvalue);
  t.Field("MoveTime", &MoveThePin::MoveTime);
  t.Field("Interactivobj", &MoveThePin::Interactivobj);
  t.Field("EnableObject", &MoveThePin::EnableObject);
  t.Field("Disableimmediate", &MoveThePin::Disableimmediate);
  t.Field("Disableobjects", &MoveThePin::Disableobjects);
  t.Field("Disabletimer", &MoveThePin::Disabletimer);
  t.Field("Disableinteractiveobjtimervalue", &MoveThePin::Disableinteractiveobjtimervalue);
  t.Field("Changemovepointindexref", &MoveThePin::Changemovepointindexref);
  t.Field("Changemovepointindexref2", &MoveThePin::Changemovepointindexref2);
  t.Field("Changemoveindexvalue", &MoveThePin::Changemoveindexvalue);
  t.Field("Lockthispinref", &MoveThePin::Lockthispinref);
  t.Field("Lockedbyotherpin", &MoveThePin::Lockedbyotherpin);
  t.Field("Restrictionpin", &MoveThePin::Restrictionpin);
  t.Field("SharkReff", &MoveThePin::SharkReff);
  t.Field("SharkPathIndex", &MoveThePin::SharkPathIndex);
  t.Field("isReverse", &MoveThePin::isReverse);
  t.Field("SharkControler", &MoveThePin::SharkControler);
  t.Field("SharkMoveIndex", &MoveThePin::SharkMoveIndex);
  t.Field("AngryFishReff", &MoveThePin::AngryFishReff);
  t.Field("AngryFishPathIndex", &MoveThePin::AngryFishPathIndex);
  t.Field("PlayerAnim", &MoveThePin::PlayerAnim);
  t.Field("AnimationObj", &MoveThePin::AnimationObj);
  t.Field("AnimationPlayTime", &MoveThePin::AnimationPlayTime);
  t.Field("LockSign", &MoveThePin::LockSign);
  t.Method("CheckCurrentMoveType", &MoveThePin::CheckCurrentMoveType);
  t.Method("CheckLockAndMove", &MoveThePin::CheckLockAndMove);
  t.Method("PinMoved", &MoveThePin::PinMoved);
  t.Method("MoveToIdle", &MoveThePin::MoveToIdle);
  t.Method("SetPlayerIdleAnim", &MoveThePin::SetPlayerIdleAnim);
  t.Method("SetAllCollidersStatus", &MoveThePin::SetAllCollidersStatus);
  t.Method("DisableimmediateObjects", &MoveThePin::DisableimmediateObjects);
  t.Method("EnableObjs", &MoveThePin::EnableObjs);
  t.Method("Disableobj", &MoveThePin::Disableobj);
  t.Method("Disableinteractiveobj", &MoveThePin::Disableinteractiveobj);
  t.Method("Disablepins", &MoveThePin::Disablepins);
  t.Method("ShowAnimation", &MoveThePin::ShowAnimation);
}

bool MoveThePin::SwipeAccepted(MoveType type, eng::Vec3 from, eng::Vec3 to) {
  switch (type) {
    case MoveType::up: return to.y > from.y;
    case MoveType::down: return to.y < from.y;
    case MoveType::left: return to.x < from.x;
    case MoveType::right: return to.x > from.x;
  }
  return false;
}

MoveThePin::MoveType MoveThePin::Reversed(MoveType type) {
  switch (type) {
    case MoveType::up: return MoveType::down;
    case MoveType::down: return MoveType::up;
    case MoveType::left: return MoveType::right;
    case MoveType::right: return MoveType::left;
  }
  return type;
}

eng::Vec3 MoveThePin::Direction(MoveType type) {
  switch (type) {
    case MoveType::up: return {0, 1, 0};
    case MoveType::down: return {0, -1, 0};
    case MoveType::left: return {-1, 0, 0};
    case MoveType::right: return {1, 0, 0};
  }
  return {};
}

std::string MoveThePin::AnimName(PlayerAnimType type) {
  switch (type) {
    case PlayerAnimType::Idle: return "Idle";
    case PlayerAnimType::Scare: return "Scare";
    case PlayerAnimType::Happy: return "Happy";
  }
  return "Idle";
}

void MoveThePin::Started() {
  if (PinContrloller::instance) PinContrloller::instance->AllPins.push_back(this);
  if (Lockthispinref) Lockthispinref->Lockedbyotherpin = true;
  ShowLockSign();
}

void MoveThePin::Frame() { ShowLockSign(); }

void MoveThePin::ShowLockSign() {
  if (!LockSign) return;
  bool locked = isLock || Lockedbyotherpin;
  if (LockSign->activeSelf() != locked) LockSign->SetActive(locked);
}

void MoveThePin::PointerDown() {
  pieces::SwipeStarted(*this);
  isMouseDown = true;
}

void MoveThePin::PointerDrag() { pieces::SwipeMoved(*this); }
void MoveThePin::PointerUp() { pieces::SwipeMoved(*this); }

void MoveThePin::CheckCurrentMoveType() {
  if (SwipeAccepted(CurrentMoveType, initPosi, FinalPosi)) CheckLockAndMove();
}

void MoveThePin::Trigger(const char* name) {
  if (Anim) Anim->SetTrigger(name);
}

void MoveThePin::CheckLockAndMove() {
  if (pieces::HeroIsDead() || !isMouseDown) return;
  if (isLock || Lockedbyotherpin) {
    Trigger("lock");
    isMouseDown = false;
    return;
  }
  if (isLastMove) {
    isMouseDown = false;
    return;
  }
  Trigger("move");
  pieces::PlayPinSound();
  if (PinContrloller::instance)
    for (const auto& pin : PinContrloller::instance->AllPins)
      if (pin) pin->isLastMove = false;
  SetAllCollidersStatus(false);
  if (SharkReff) SharkReff->SetPath(SharkPathIndex, isReverse);
  // The level data pairs each shark with its group; a shark without one is left alone.
  for (size_t i = 0; i < SharkControler.size() && i < SharkMoveIndex.size(); ++i)
    if (SharkControler[i]) SharkControler[i]->SetPath(SharkMoveIndex[i], false);
  if (Interactivobj) {
    if (auto* hazard = Interactivobj->GetComponent<Interactableobj>())
      hazard->Startactionnow = true;
    if (Interactivobj->GetComponent<::SharkControler>())
      Invoke("Disableinteractiveobj", Disableinteractiveobjtimervalue);
  }
  Invoke("PinMoved", MoveTime);
  isLastMove = true;
  isMouseDown = false;
}

void MoveThePin::PinMoved() {
  if (Pinobj) Invoke("Disablepins", 2);
  if (Restrictionpin) Restrictionpin->Lockedbyotherpin = true;
  DisableimmediateObjects();
  Invoke("Disableobj", Disabletimer);
  Invoke("ShowAnimation", AnimationPlayTime);
  EnableObjs();
  if (AngryFishReff) {
    AngryFishReff->SetPath(AngryFishPathIndex);
    AngryFishReff->Startactionnow = true;
  }
  pieces::SendHeroOn(*this, Moveindexvalue, AnimName(PlayerAnim));
  if (Lockthispinref) Lockthispinref->Lockedbyotherpin = false;
  if (Changemovepointindexref) Changemovepointindexref->Moveindexvalue = Changemoveindexvalue;
  if (Changemovepointindexref2) Changemovepointindexref2->Moveindexvalue = Changemoveindexvalue;
  pieces::HideHintsOnFirstLevel(*this);
}

void MoveThePin::MoveToIdle() {
  isLastMove = false;
  SetAllCollidersStatus(true);
  Trigger("idle");
}

void MoveThePin::SetPlayerIdleAnim() { pieces::SetHeroAnim("Idle"); }

void MoveThePin::SetAllCollidersStatus(bool on) { pieces::SetCollidersEnabled(object(), on); }

void MoveThePin::DisableimmediateObjects() { eng::SetActive(Disableimmediate, false); }
void MoveThePin::EnableObjs() { eng::SetActive(EnableObject, true); }
void MoveThePin::Disableobj() { eng::SetActive(Disableobjects, false); }

void MoveThePin::Disableinteractiveobj() { eng::SetActive(Interactivobj, false); }
void MoveThePin::Disablepins() { eng::SetActive(Pinobj, false); }

void MoveThePin::ShowAnimation() {
  for (const auto& a : AnimationObj)
    if (a) a->SetEnabled(true);
}
