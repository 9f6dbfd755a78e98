/*
 * Flips a value on each click and keeps the graphic's active state in step with it, updating both
 * before any binding or listener runs.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Object.h"

namespace eng {

void Toggle::Created() {
  Button::Created();
  if (Object* g = graphic.get()) g->SetActive(isOn);
}

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn) return;
  isOn = on;
  if (Object* g = graphic.get()) g->SetActive(isOn);
  if (!notify) return;
  // The lists are copied because a callback may change them during the loop.
  std::vector<UiBinding> bindings = onValueChanged.bindings;
  for (const UiBinding& b : bindings) {
    // Only a bool method without a stored argument gets the new value; other bindings use their
    // own argument.
    if (b.info && b.info->arg == ArgKind::Bool && std::holds_alternative<std::monostate>(b.arg)) {
      if (Component* c = b.target.get()) b.info->call(*c, isOn);
    } else {
      b.Invoke();
    }
  }
  auto plain = onValueChanged.listeners;
  for (auto& fn : plain) fn();
  auto listeners = valueListeners;
  for (auto& fn : listeners) fn(isOn);
}

void Toggle::Click() {
  if (!IsInteractable()) return;
  SetIsOn(!isOn);
  // Runs after the value has changed, so click handlers see the new isOn.
  onClick.Invoke();
}

}  // namespace eng

using eng::Toggle;
PE_COMPONENT(Toggle, eng::Button) {
  t.Field("isOn", &Toggle::isOn);
  t.Field("graphic", &Toggle::graphic);
  t.Field("onValueChanged", &Toggle::onValueChanged);
}
