#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/FieldTypes.h"

namespace eng {

// A method of a component called by name when a control is used, as a scene file binds it:
//   {"target": {"ref": "Canvas/Page"}, "method": "Nextbuttonfunc"}
//   {"target": {"ref": "Canvas/Page"}, "component": "Levelselection", "method": "Play", "arg": 3}
// The component is the first on the target object of the named type or, without a type, the
// first whose type has the method. A method, component or argument that does not fit fails the
// load; nothing is looked up by name when the control is pressed.
struct UiBinding {
  Handle<Component> target;
  std::string component;  // type name, or empty
  std::string method;
  MethodArg arg;
  const MethodInfo* info = nullptr;

  // Binds to `on`; false when it has no such component, method, or the argument does not fit.
  bool Bind(Object& on);
  // Calls the method; a target that is gone is skipped.
  void Invoke() const;
};

// What a control does when used: the bindings from its scene file, then the listeners added by
// code.
struct UiEvent {
  std::vector<UiBinding> bindings;
  std::vector<std::function<void()>> listeners;

  void AddListener(std::function<void()> fn) { listeners.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners.clear(); }
  void Invoke() const;
};

// In a file: a list of bindings. Copies of an object keep the bindings (pointing into the
// copy where the target was inside the copied tree), not the listeners added by code.
template <>
struct FieldTraits<UiEvent> {
  static const char* Name() { return "list of method bindings"; }
  static void Load(UiEvent& e, const nlohmann::json& j, FieldLoader& l);
  static void Copy(UiEvent& dst, const UiEvent& src, const CloneMap& m);
};

}  // namespace eng
