/*
 * Turns a swipe into a timed release. Pointer events store the press and latest points; once the
 * direction fits, CheckLockAndMove either answers with the lock click or starts the slide, and
 * PinMoved runs MoveTime later to switch objects, send creatures and the hero, and change other
 * pins. Pins affect one another by writing public fields such as Lockedbyotherpin and
 * Moveindexvalue directly, so the lock sign and chain are refreshed each frame. The shared list in
 * PinContrloller lets a moving pin clear isLastMove on the others.
 */
#include "game/pieces/MoveThePin.h"

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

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
  // Invoke is given these method names as strings, here and in SendHeroOn, so a renamed method
  // needs its strings changed too.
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

// Only the sign along one axis counts, with no minimum length. For up, a drag from (100, 200) to
// (400, 201) is accepted although it is mostly sideways, while one ending at y 200 is not.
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
  // The holding pin sets the lock on the pin it holds, so the level data needs the link in one
  // direction only.
  if (Lockthispinref) Lockthispinref->Lockedbyotherpin = true;
  LinkToLockedPin();
  ShowLockSign();
}

void MoveThePin::Frame() {
  ShowLockSign();
  ShowLockChain();
}

namespace {

// The colours that tell the locks of one level apart, in the order their key pins start.
const eng::Color kLockColours[] = {{0.45f, 0.85f, 1.f, 1.f}, {1.f, 0.5f, 0.85f, 1.f}, {0.55f, 1.f, 0.45f, 1.f}};

eng::SpriteRenderer* RingOf(eng::Object& pin) {
  // rfind with start position 0 can match only at the beginning, so this tests for a prefix and
  // accepts any picture whose name starts with it.
  for (eng::SpriteRenderer* s : pin.GetComponentsInChildren<eng::SpriteRenderer>())
    if (s->sprite.picture.rfind("pieces/pin_ring", 0) == 0) return s;
  return nullptr;
}

}  // namespace

void MoveThePin::LinkToLockedPin() {
  if (!Lockthispinref || chain_) return;
  // The colour index is the number of other pins that already have a chain. The first three
  // holders get colours 0, 1 and 2; a fourth gets 3 % 3 = 0 and shares the first colour.
  int index = 0;
  if (PinContrloller* registry = PinContrloller::instance.get())
    for (const auto& other : registry->AllPins)
      if (other && other.get() != this && other->chain_) ++index;
  eng::Color colour = kLockColours[index % std::size(kLockColours)];
  if (eng::SpriteRenderer* ring = RingOf(object())) ring->color = colour;
  if (eng::Object* sign = Lockthispinref->LockSign.get())
    for (eng::SpriteRenderer* s : sign->GetComponentsInChildren<eng::SpriteRenderer>()) s->color = colour;
  eng::Object* link = world().CreateObject("LockChain", &object());
  auto* line = link->AddComponent<eng::LineRenderer>();
  line->startWidth = line->endWidth = 0.09f;
  line->startColor = line->endColor = {colour.r, colour.g, colour.b, 0.85f};
  line->sortingOrder = 12;
  line->SetPositionCount(2);
  chain_ = eng::Handle<eng::Object>(link);
  // Sets both end points at once, so the new line does not wait for the next frame to get its
  // place.
  ShowLockChain();
}

void MoveThePin::ShowLockChain() {
  eng::Object* link = chain_.get();
  if (!link) return;
  MoveThePin* locked = Lockthispinref.get();
  // isLastMove is set when the swipe is taken, so the chain disappears as the slide starts,
  // although the other pin is freed only in PinMoved, MoveTime later.
  bool holding = locked && locked->Lockedbyotherpin && !isLastMove;
  if (link->activeSelf() != holding) link->SetActive(holding);
  if (!holding) return;
  auto* line = link->GetComponent<eng::LineRenderer>();
  eng::SpriteRenderer* ring = RingOf(object());
  // Both ends are read anew on each call, so the chain follows a moving ring or padlock. Without a
  // ring or a sign, the pin's own position serves.
  eng::Vec3 from = ring ? ring->object().position() : object().position();
  eng::Vec3 to = locked->LockSign ? locked->LockSign->position() : locked->object().position();
  line->SetPosition(0, {from.x, from.y, 0});
  line->SetPosition(1, {to.x, to.y, 0});
}

void MoveThePin::ShowLockSign() {
  if (!LockSign) return;
  // Either flag alone keeps the sign up: isLock comes with the pin's own data, while
  // Lockedbyotherpin is changed by other pins at any time.
  bool locked = isLock || Lockedbyotherpin;
  if (LockSign->activeSelf() != locked) LockSign->SetActive(locked);
}

void MoveThePin::PointerDown() {
  pieces::SwipeStarted(*this);
  // Arms the pin for one answer. CheckLockAndMove clears this flag after a click or a slide, so
  // further drag events of the same press do nothing.
  isMouseDown = true;
}

// The check runs during the drag as well as on release, so the pin can start sliding before the
// finger lifts.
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
  // The lock test comes before the isLastMove test, so a locked pin clicks even if it was the last
  // one moved.
  if (isLock || Lockedbyotherpin) {
    Trigger("lock");
    pieces::PlayLockClick();
    isMouseDown = false;
    return;
  }
  if (isLastMove) {
    isMouseDown = false;
    return;
  }
  Trigger("move");
  pieces::PlayPinSound();
  // Clears the flag on the listed pins, this one included, so it must come before isLastMove is
  // set below. The previously moved pin stops being the last one here.
  if (PinContrloller::instance)
    for (const auto& pin : PinContrloller::instance->AllPins)
      if (pin) pin->isLastMove = false;
  // No further pointer input should reach the pin while it slides; MoveToIdle switches the
  // colliders on again.
  SetAllCollidersStatus(false);
  if (SharkReff) SharkReff->SetPath(SharkPathIndex, isReverse);
  // The level data pairs each shark with its group; a shark without one is left alone.
  for (size_t i = 0; i < SharkControler.size() && i < SharkMoveIndex.size(); ++i)
    if (SharkControler[i]) SharkControler[i]->SetPath(SharkMoveIndex[i], false);
  if (Interactivobj) {
    if (auto* hazard = Interactivobj->GetComponent<Interactableobj>())
      hazard->Startactionnow = true;
    // The leading :: is needed because the member list named SharkControler hides the class of
    // that name. Only an object with that component is switched off later, after 30 seconds by
    // default.
    if (Interactivobj->GetComponent<::SharkControler>())
      Invoke("Disableinteractiveobj", Disableinteractiveobjtimervalue);
  }
  // What the pin held is let go only after MoveTime, so it should match the length of the slide.
  Invoke("PinMoved", MoveTime);
  isLastMove = true;
  isMouseDown = false;
}

void MoveThePin::PinMoved() {
  // The pin's object stays for two more seconds after the release, then is switched off.
  if (Pinobj) Invoke("Disablepins", 2);
  if (Restrictionpin) Restrictionpin->Lockedbyotherpin = true;
  // Runs before EnableObjs, so an object in both lists ends up active at this point.
  // Disableobjects follows on its own timer.
  DisableimmediateObjects();
  Invoke("Disableobj", Disabletimer);
  Invoke("ShowAnimation", AnimationPlayTime);
  EnableObjs();
  if (AngryFishReff) {
    AngryFishReff->SetPath(AngryFishPathIndex);
    AngryFishReff->Startactionnow = true;
  }
  pieces::SendHeroOn(*this, Moveindexvalue, AnimName(PlayerAnim));
  // This comes after the Restrictionpin step, so if both handles name the same pin, it ends up
  // free of this lock.
  if (Lockthispinref) Lockthispinref->Lockedbyotherpin = false;
  // Changes where a later pull of that pin sends the hero. Writing 100, the value of kPathUsed,
  // makes its PinMoved send him nowhere.
  if (Changemovepointindexref) Changemovepointindexref->Moveindexvalue = Changemoveindexvalue;
  if (Changemovepointindexref2) Changemovepointindexref2->Moveindexvalue = Changemoveindexvalue;
  pieces::HideHintsOnFirstLevel(*this);
}

// Makes the pin ready for another swipe. It does not undo what PinMoved released, nor cancel its
// timers.
void MoveThePin::MoveToIdle() {
  isLastMove = false;
  SetAllCollidersStatus(true);
  Trigger("idle");
}

// SendHeroOn schedules this by name on the pin it is given, so a pin passed there needs a method
// called SetPlayerIdleAnim.
void MoveThePin::SetPlayerIdleAnim() { pieces::SetHeroAnim("Idle"); }

void MoveThePin::SetAllCollidersStatus(bool on) { pieces::SetCollidersEnabled(object(), on); }

void MoveThePin::DisableimmediateObjects() { eng::SetActive(Disableimmediate, false); }
void MoveThePin::EnableObjs() { eng::SetActive(EnableObject, true); }
void MoveThePin::Disableobj() { eng::SetActive(Disableobjects, false); }

void MoveThePin::Disableinteractiveobj() { eng::SetActive(Interactivobj, false); }
void MoveThePin::Disablepins() { eng::SetActive(Pinobj, false); }

void MoveThePin::ShowAnimation() {
  // Enables the listed animators only now, so ones that are to wait for the pin must begin
  // disabled.
  for (const auto& a : AnimationObj)
    if (a) a->SetEnabled(true);
}
