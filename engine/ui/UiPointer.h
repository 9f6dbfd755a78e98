#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/input/PointerClaimer.h"

namespace eng {

class Button;
class World;

// The pointer as the user interface sees it. It asks the input service for every press first;
// when Press returns true the user interface has taken it and the touch areas do not see it.
// A press on a control holds it down; releasing over the same control clicks it. The object
// pressed (the control's, or that of the graphic that stopped the press) gets PointerDown,
// PointerDrag and PointerUp like a touch area's object: every component, enabled or not, while
// the object is active.
class UiPointer : public Service, public PointerClaimer {
 public:
  explicit UiPointer(World& world) : world_(world) {}
  // Installs it on first use and hands it the input service's presses, if there is one.
  static UiPointer& Of(World& world);

  bool ClaimsPointer(Vec2 screen) override { return Press(screen); }
  void ClaimedPointerDrag(Vec2 screen) override { Drag(screen); }
  void ClaimedPointerReleased(Vec2 screen) override { Release(screen); }

  // Screen pixels, origin bottom left; the screen size defaults to the current screen.
  bool Press(Vec2 screenPoint);
  bool Press(Vec2 screenPoint, Vec2 screenSize);
  void Drag(Vec2 screenPoint);
  void Drag(Vec2 screenPoint, Vec2 screenSize);
  void Release(Vec2 screenPoint);
  void Release(Vec2 screenPoint, Vec2 screenSize);

  // The control held down, or nullptr.
  Button* held() const { return held_.get(); }
  // Whether the press under way was taken by the user interface.
  bool claimed() const { return claimed_; }

 private:
  enum class Hook { Down, Drag, Up };
  void Tell(Hook hook);

  World& world_;
  Handle<Button> held_;
  Handle<Object> target_;
  bool claimed_ = false;
};

}  // namespace eng
