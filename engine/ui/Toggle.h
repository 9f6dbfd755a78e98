#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Button.h"

namespace eng {

// A switch: each click flips `isOn`, shows or hides `graphic` (the check mark) and tells
// `onValueChanged`. A bound method that takes a bool and was given no argument receives the
// new value.
class Toggle : public Button {
 public:
  bool isOn = true;
  Handle<Object> graphic;
  UiEvent onValueChanged;
  std::vector<std::function<void(bool)>> valueListeners;

  // Sets the value; tells the bindings and listeners only when it changes and `notify` is set.
  void SetIsOn(bool on, bool notify = true);
  void Click() override;

 protected:
  void Created() override;
};

}  // namespace eng
