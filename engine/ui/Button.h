#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumField.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace eng {

// How a control shows that it is held down: not at all, by tinting its graphic, or by
// shrinking a little about its place (the default: the game's buttons press down).
enum class Transition { None, ColorTint, Scale };

// A control that calls its `onClick` when a press that began on it is released over it, while
// it is interactable. Its hit area is the graphics of its object and of the objects below it.
class Button : public Component {
 public:
  bool interactable = true;
  UiEvent onClick;
  Transition transition = Transition::Scale;
  Handle<Graphic> targetGraphic;  // the graphic tinted; its own object's when not set
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  float pressedScale = 0.92f;

  // Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  // Held down with the pointer still over it.
  bool pressed() const { return pressed_; }
  // The press look right now: the tint of `targetGraphic` and the scale of the whole control.
  Color CurrentTint() const;
  float CurrentScale() const;

  // What a completed press does; a control that is not interactable does nothing.
  virtual void Click();

 protected:
  void Created() override;
  void Disabled() override;

 private:
  friend class UiPointer;
  bool pressed_ = false;
};

template <>
struct FieldTraits<Transition> : NamedEnum<Transition> {
  static void Load(Transition& v, const nlohmann::json& j, FieldLoader&);
};

}  // namespace eng
