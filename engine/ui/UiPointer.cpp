/*
 * Turns presses, drags and releases into held controls, clicks and pointer hooks. Press records
 * the control and the object hit, Drag updates the pressed look, and Release ends the press and
 * may click. Handles keep the state between calls, because the objects may be destroyed in the
 * meantime.
 */
#include "engine/ui/UiPointer.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiList.h"

namespace eng {

UiPointer& UiPointer::Of(World& world) {
  if (auto* p = world.Get<UiPointer>()) return *p;
  // Runs once per world, so the Input service must already be there to receive the claimer.
  UiPointer& p = world.Install<UiPointer>(world);
  // Both are services of the world and die with it, so the claimer is never left behind.
  if (auto* input = world.Get<Input>()) input->AddClaimer(p);
  return p;
}

bool UiPointer::Press(Vec2 p) { return Press(p, CurrentScreenSize()); }
void UiPointer::Drag(Vec2 p) { Drag(p, CurrentScreenSize()); }
void UiPointer::Release(Vec2 p) { Release(p, CurrentScreenSize()); }

bool UiPointer::Press(Vec2 p, Vec2 screen) {
  // A new press without a release before it must not leave the old control looking pressed.
  if (Button* old = held_.get()) old->pressed_ = false;
  UiHit hit = UiRaycast(world_, p, screen);
  held_ = hit.control;
  claimed_ = hit.blocked;
  target_ = hit.control ? &hit.control->object() : hit.graphic ? &hit.graphic->object() : nullptr;
  if (Button* b = held_.get()) b->pressed_ = true;
  Tell(Hook::Down);
  return claimed_;
}

void UiPointer::Drag(Vec2 p, Vec2 screen) {
  // Sliding off the control drops the pressed look and sliding back restores it; held_ stays the
  // same throughout.
  if (Button* b = held_.get()) b->pressed_ = b->IsInteractable() && UiRaycast(world_, p, screen).control == b;
  Tell(Hook::Drag);
}

void UiPointer::Release(Vec2 p, Vec2 screen) {
  claimed_ = false;
  // Must come before the reset, because Tell reads target_.
  Tell(Hook::Up);
  target_.Reset();
  Handle<Button> b = held_;
  // Cleared before Click, so that click handlers find no control held.
  held_.Reset();
  if (!b) return;
  bool over = UiRaycast(world_, p, screen).control == b.get();
  b->pressed_ = false;
  if (over) b->Click();
}

void UiPointer::Tell(Hook hook) {
  Object* o = target_.get();
  if (!o) return;
  // A hook may destroy components or deactivate the object, so the loop runs over handles and
  // checks again before each call.
  std::vector<Handle<Component>> targets;
  for (auto& c : o->components()) targets.push_back(c.get());
  for (auto& h : targets) {
    Component* c = h.get();
    if (!c || !target_ || !target_->activeInHierarchy()) continue;
    switch (hook) {
      case Hook::Down: c->PointerDown(); break;
      case Hook::Drag: c->PointerDrag(); break;
      case Hook::Up: c->PointerUp(); break;
    }
  }
}

namespace {
// Its initialiser registers the installer, which sets up a UiPointer for a world it is given.
[[maybe_unused]] const bool installed = [] {
  RegisterServiceInstaller(500, [](World& w) { UiPointer::Of(w); });
  return true;
}();
}  // namespace

}  // namespace eng
