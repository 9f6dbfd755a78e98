/*
 * Turns the method bindings of a scene file into direct calls. Load checks each entry's shape and
 * defers its target reference; when that resolves, Bind finds the component and method and stores
 * both, so Invoke needs no lookup by name. Copy then redirects the targets that were cloned along
 * with the object.
 */
#include "engine/ui/UiEvent.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumbers.h"

namespace eng {

namespace {

// Tests for an exact match of kinds, with no conversion; Bind turns an int into a float before
// asking.
bool ArgFits(ArgKind kind, const MethodArg& arg) {
  switch (kind) {
    case ArgKind::None: return std::holds_alternative<std::monostate>(arg);
    case ArgKind::Int: return std::holds_alternative<int>(arg);
    case ArgKind::Float: return std::holds_alternative<float>(arg);
    case ArgKind::String: return std::holds_alternative<std::string>(arg);
    case ArgKind::Bool: return std::holds_alternative<bool>(arg);
  }
  return false;
}

const char* KindName(const MethodArg& arg) {
  if (std::holds_alternative<int>(arg)) return "an int";
  if (std::holds_alternative<float>(arg)) return "a float";
  if (std::holds_alternative<std::string>(arg)) return "a string";
  if (std::holds_alternative<bool>(arg)) return "a bool";
  return "no";
}

MethodArg ReadArg(const nlohmann::json& j) {
  if (j.is_null()) return std::monostate{};
  if (j.is_boolean()) return j.get<bool>();
  // Must come before the general number test, which is also true for integers: 3 is read as an
  // int, 3.5 as a float.
  if (j.is_number_integer()) return detail::Int(j);
  if (j.is_number()) return detail::Num(j);
  if (j.is_string()) return j.get<std::string>();
  throw FieldError("\"arg\" must be a number, a string, true/false or null, got " + j.dump());
}

}  // namespace

bool UiBinding::Bind(Object& on) {
  for (auto& c : on.components()) {
    const TypeInfo* t = c->type();
    if (!t || !c->Alive()) continue;
    if (!component.empty()) {
      const TypeInfo* wanted = Registry::Get().Find(component);
      // IsA also accepts a component whose type derives from the named one.
      if (!wanted || !t->IsA(*wanted)) continue;
    }
    const MethodInfo* m = t->FindMethod(method);
    if (!m) {
      // With a type named, the first live component of that type decides and later ones are not
      // tried; without one, the search moves on to the next component.
      if (!component.empty()) return false;  // the named component lacks it
      continue;
    }
    // JSON writes a whole float as an integer, so an argument of 3 for a float method is stored as
    // 3.0 here and then passes ArgFits.
    if (m->arg == ArgKind::Float && std::holds_alternative<int>(arg)) arg = float(std::get<int>(arg));
    // A method with an argument may be bound without one: it then gets the default value.
    if (!ArgFits(m->arg, arg) && !std::holds_alternative<std::monostate>(arg)) return false;
    // Set only once everything fits, so a failed Bind leaves target and info as they were.
    target = c.get();
    info = m;
    return true;
  }
  return false;
}

void UiBinding::Invoke() const {
  // Both are needed: the handle gives null once its component is gone, and info stays null until
  // Bind succeeds.
  if (Component* c = target.get(); c && info) info->call(*c, arg);
}

void UiEvent::Invoke() const {
  // Copied first: a call may change what the control does next time.
  std::vector<UiBinding> b = bindings;
  std::vector<std::function<void()>> l = listeners;
  for (auto& x : b) x.Invoke();
  for (auto& fn : l) fn();
}

void FieldTraits<UiEvent>::Load(UiEvent& e, const nlohmann::json& j, FieldLoader& l) {
  detail::Expect(j.is_array(), j, "a list of {\"target\", \"method\"} bindings");
  e.bindings.clear();
  e.bindings.resize(j.size());  // sized first: the deferred references point into it
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& b = j[i];
    UiBinding& out = e.bindings[i];
    std::string at = "binding " + std::to_string(i) + ": ";
    if (!b.is_object()) throw FieldError(at + "expected {\"target\": {...}, \"method\": \"Name\"}");
    // Refusing unknown keys makes a misspelt one, such as "args", fail the load instead of being
    // ignored.
    for (auto& [key, v] : b.items())
      if (key != "target" && key != "method" && key != "component" && key != "arg")
        throw FieldError(at + "unknown key \"" + key + "\" (expected target, method, component, arg)");
    if (!b.contains("method") || !b["method"].is_string() || b["method"].get<std::string>().empty())
      throw FieldError(at + "\"method\" must name a method");
    if (!b.contains("target") || !b["target"].is_object() || !b["target"].contains("ref") ||
        !b["target"]["ref"].is_string())
      throw FieldError(at + "\"target\" must be {\"ref\": \"path\"}");
    out.method = b["method"].get<std::string>();
    if (b.contains("component")) {
      if (!b["component"].is_string()) throw FieldError(at + "\"component\" must be a type name");
      out.component = b["component"].get<std::string>();
      // Checked now so that the error names the unknown type; Bind would only report false.
      if (!Registry::Get().Find(out.component))
        throw FieldError(at + "unknown component \"" + out.component + "\"");
    }
    if (b.contains("arg")) out.arg = ReadArg(b["arg"]);
    // The loader's message reads "... has no <everything after the first word>".
    std::string wanted = "a " + (out.component.empty() ? std::string("component") : out.component) +
                         " with a method \"" + out.method + "\"";
    // For type Levelselection, method Play and argument 3 the text is: a Levelselection with a
    // method "Play" that takes an int argument.
    if (!std::holds_alternative<std::monostate>(out.arg))
      wanted += std::string(" that takes ") + KindName(out.arg) + " argument";
    // The lambda holds a reference to this element, so the bindings vector must not be resized or
    // destroyed before the reference is resolved. A null object counts as a failure.
    l.DeferRef(b["target"], wanted, [&out](Object* o) { return o && out.Bind(*o); });
  }
}

void FieldTraits<UiEvent>::Copy(UiEvent& dst, const UiEvent& src, const CloneMap& m) {
  dst.bindings = src.bindings;
  dst.listeners.clear();
  for (auto& b : dst.bindings) {
    // Targets outside the copied tree are not in the map and stay shared with the source. The info
    // pointer needs no change, since it describes a method of the type and not one object.
    auto it = m.components.find(b.target.get());
    if (it != m.components.end()) b.target = it->second;
  }
}

}  // namespace eng
