/*
 * Works out how a button looks from its state and passes a click on to `onClick`. Tint and scale
 * are computed on each call from `pressed_`, `interactable` and the transition, so nothing has to
 * be restored after a press.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>


#include "engine/core/Object.h"

namespace eng {

void Button::Created() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Without this, a button disabled while held would still look pressed when enabled again.
void Button::Disabled() { pressed_ = false; }

Color Button::CurrentTint() const {
  if (transition != Transition::ColorTint) return Color::White();
  // Tested before the press, so a held button that stops being interactable shows the disabled
  // colour.
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

float Button::CurrentScale() const {
  return transition == Transition::Scale && pressed_ && interactable ? pressedScale : 1.f;
}

void Button::Click() {
  // Checked here as well because Click is also registered as a method below.
  if (IsInteractable()) onClick.Invoke();
}

void FieldTraits<Transition>::Load(Transition& v, const nlohmann::json& j, FieldLoader&) {
  LoadNamed(v, j,
            {{Transition::None, "None"}, {Transition::ColorTint, "ColorTint"}, {Transition::Scale, "Scale"}});
}

}  // namespace eng

using eng::Button;
PE_COMPONENT(Button, eng::Component) {
  t.Field("interactable", &Button::interactable);
  t.Field("onClick", &Button::onClick);
  t.Field("transition", &Button::transition);
  t.Field("targetGraphic", &Button::targetGraphic);
  t.Field("normalColor", &Button::normalColor);
  t.Field("pressedColor", &Button::pressedColor);
  t.Field("disabledColor", &Button::disabledColor);
  t.Field("pressedScale", &Button::pressedScale);
  t.Method("Click", &Button::Click);
}
