/*
 * Collects pointer and key events in a queue and applies them when World::Frame calls
 * DeliverInput. A press finds one owner, a claimer or the object of a touch area, and that owner
 * alone hears of the drags and the release. The flags for what went down or up last until the next
 * delivery; the static functions read them from the current world's service.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/World.h"
#include "engine/input/Collider3D.h"
#include "engine/input/TouchAreas.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"

namespace eng {

namespace {

// Exists for its initialiser, which registers the services at program start. TouchAreas is
// installed first, so it precedes Input in the world's service order.
[[maybe_unused]] const bool kInstalled = [] {
  RegisterServiceInstaller(200, [](World& w) {
    w.Install<TouchAreas>(w);
    w.Install<Input>(w);
  });
  return true;
}();

// Sends a pointer hook to every component of `o`, as long as it stays alive and active.
void Tell(const Handle<Object>& o, void (Component::*hook)()) {
  if (!o || !o->activeInHierarchy()) return;
  // Collected as handles before the first call, because a hook may add or destroy components of
  // this very object.
  std::vector<Handle<Component>> targets;
  for (Component* c : o->GetComponents<Component>()) targets.emplace_back(c);
  for (auto& c : targets)
    if (c && o && o->activeInHierarchy()) ((*c).*hook)();
}

}  // namespace

void Input::FeedPointerDown(Vec2 screen, bool touch) { Feed({FedInput::Kind::Down, screen, Key::None, touch}); }
void Input::FeedPointerMove(Vec2 screen) { Feed({FedInput::Kind::Move, screen}); }
void Input::FeedPointerUp(Vec2 screen) { Feed({FedInput::Kind::Up, screen}); }
void Input::FeedKeyDown(Key key) { Feed({FedInput::Kind::KeyDown, {}, Normal(key)}); }
void Input::FeedKeyUp(Key key) { Feed({FedInput::Kind::KeyUp, {}, Normal(key)}); }

void Input::Feed(const FedInput& event) {
  FedInput e = event;
  // Events can come straight from a recording, so Back is turned into Escape here too, before the
  // observer sees it.
  if (e.kind == FedInput::Kind::KeyDown || e.kind == FedInput::Kind::KeyUp) e.key = Normal(e.key);
  if (observer_) observer_->Fed(e);
  queue_.push_back(e);
}

// Adding a claimer again moves it instead of listing it twice. It goes before the first lower
// priority, so among equals the earlier one is asked first.
void Input::AddClaimer(PointerClaimer& claimer, int priority) {
  RemoveClaimer(claimer);
  auto at = std::find_if(claimers_.begin(), claimers_.end(),
                         [&](const Claimer& c) { return c.priority < priority; });
  claimers_.insert(at, {&claimer, priority});
}

void Input::RemoveClaimer(PointerClaimer& claimer) {
  std::erase_if(claimers_, [&](const Claimer& c) { return c.claimer == &claimer; });
  // The press loses its owner and is not passed on: the rest of it reaches no claimer and no touch
  // area.
  if (claimer_ == &claimer) claimer_ = nullptr;
}

Collider3D* Input::Pick(Vec2 screen) const {
  Camera* cam = Camera::main();
  auto* areas = world_.Get<TouchAreas>();
  if (!cam || !areas) return nullptr;
  Vec3 origin = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  Vec3 forward = cam->object().rotation() * Vec3{0, 0, 1};
  constexpr float kTie = 1e-4f;
  Collider3D* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (Collider3D* c : areas->areas()) {
    int layer = c->object().layer;
    // The range is checked first because shifting by a negative or too large layer is undefined.
    if (layer < 0 || layer > 31 || !(cam->cullingMask & (1 << layer))) continue;
    RayShapeHit h;
    if (!IntersectRay(c->WorldShape(), origin, forward, std::numeric_limits<float>::infinity(), h))
      continue;
    // Within the tie margin the later area wins. Keeping the smaller distance stops ties from
    // creeping: after 5.0 and 5.00008, an area at 5.00016 is refused, as it is measured against
    // 5.0.
    if (h.distance <= bestDistance + kTie) {
      best = c;
      bestDistance = std::min(bestDistance, h.distance);
    }
  }
  return best;
}

void Input::Press(Vec2 at) {
  held_ = true;
  wentDown_ = true;
  pointer_ = at;
  pressed_.Reset();
  claimer_ = nullptr;
  // A claimer may remove claimers while it is asked; ask a copy.
  auto asked = claimers_;
  for (const Claimer& c : asked) {
    // An earlier claimer may have removed this one, whose pointer may then no longer be valid.
    bool stillThere = std::any_of(claimers_.begin(), claimers_.end(),
                                  [&](const Claimer& k) { return k.claimer == c.claimer; });
    if (stillThere && c.claimer->ClaimsPointer(at)) {
      claimer_ = c.claimer;
      return;
    }
  }
  if (Collider3D* area = Pick(at)) {
    // Set before the hooks run, so they can already read pressedObject.
    pressed_ = &area->object();
    Tell(pressed_, &Component::PointerDown);
  }
}

void Input::Release(Vec2 at) {
  held_ = false;
  wentUp_ = true;
  pointer_ = at;
  // The owner is cleared before it is called, so code run by the release sees no press in
  // progress. At most one of the two owners is set, and Tell ignores an empty handle.
  if (PointerClaimer* c = std::exchange(claimer_, nullptr)) c->ClaimedPointerReleased(at);
  Handle<Object> o = std::exchange(pressed_, Handle<Object>());
  Tell(o, &Component::PointerUp);
}

void Input::DeliverInput() {
  wentDown_ = wentUp_ = false;
  keysDown_.clear();
  keysUp_.clear();
  // Taken out first, so events fed by a callback wait for the next frame.
  auto events = std::move(queue_);
  queue_.clear();
  for (const Event& e : events) {
    switch (e.kind) {
      case FedInput::Kind::Down:
        if (held_) {  // a release the front end never saw: keep the press, follow the pointer
          pointer_ = e.at;
          break;
        }
        touch_ = e.touch;
        Press(e.at);
        break;
      case FedInput::Kind::Move:
        pointer_ = e.at;
        break;
      case FedInput::Kind::Up:
        if (held_) Release(e.at);
        break;
      case FedInput::Kind::KeyDown:
        // A repeated down for a held key inserts nothing and so does not count as a new press.
        // Down and up in one frame set both flags, though the key ends up not held.
        if (keysHeld_.insert(e.key).second) keysDown_.insert(e.key);
        break;
      case FedInput::Kind::KeyUp:
        if (keysHeld_.erase(e.key)) keysUp_.insert(e.key);
        break;
    }
  }
  // One drag a frame at the final position, however many moves came in, and also when the pointer
  // rests. Frames with a press or a release send none.
  if (held_ && !wentDown_ && !wentUp_) {
    if (claimer_)
      claimer_->ClaimedPointerDrag(pointer_);
    else
      Tell(pressed_, &Component::PointerDrag);
  }
}

// Null without a world or an input service; the static readers then report zero or false.
Input* Input::Current() { return World::HasCurrent() ? World::Current().Get<Input>() : nullptr; }

Vec3 Input::mousePosition() {
  Input* in = Current();
  return in ? Vec3{in->pointer_.x, in->pointer_.y, 0} : Vec3{};
}

bool Input::GetMouseButtonDown(int button) {
  Input* in = Current();
  return button == 0 && in && in->wentDown_;
}

bool Input::GetMouseButton(int button) {
  Input* in = Current();
  return button == 0 && in && in->held_;
}

bool Input::GetMouseButtonUp(int button) {
  Input* in = Current();
  return button == 0 && in && in->wentUp_;
}

int Input::touchCount() {
  Input* in = Current();
  return in ? in->touches() : 0;
}

bool Input::GetKeyDown(Key key) {
  Input* in = Current();
  return in && in->keyWentDown(key);
}

bool Input::GetKey(Key key) {
  Input* in = Current();
  return in && in->keyHeld(key);
}

bool Input::GetKeyUp(Key key) {
  Input* in = Current();
  return in && in->keyWentUp(key);
}

}  // namespace eng
