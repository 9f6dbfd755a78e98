/*
 * Maps property names to the code that writes animated values into objects. Registration adds
 * entries to one table, and a lookup by name returns the candidates in the order they were
 * registered. An entry's bind takes an object and returns a writer, which is then called with each
 * value. The built-in transform and active properties are registered during static initialisation.
 */
#include "engine/anim/AnimatedProperty.h"

#include <map>
#include <stdexcept>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace eng {

namespace {

// A local static is built on first use, so registrations from other files' static initialisers
// work in any order. The transparent comparison lets a string_view be looked up without making a
// string.
std::map<std::string, std::vector<AnimatedProperty>, std::less<>>& Table() {
  static std::map<std::string, std::vector<AnimatedProperty>, std::less<>> table;
  return table;
}

// A property of the object itself (its transform or active flag).
AnimatedProperty OnObject(AnimValueKind kind, void (*write)(Object&, const AnimValue&)) {
  AnimatedProperty p;
  p.kind = kind;
  p.needs = "an object";
  p.bind = [write](Object& o) -> AnimWriter {
    // The writer keeps a handle, not the reference, and does nothing once the handle gives no
    // object.
    Handle<Object> target = &o;
    return [target, write](const AnimValue& v) {
      if (Object* t = target.get()) write(*t, v);
    };
  };
  return p;
}

void SetAxis(Object& o, int axis, float value, bool scale) {
  // The whole vector is read, changed in one component and written back, so the other axes keep
  // their current values and separate x and y properties can run together.
  Vec3 v = scale ? o.localScale() : o.localPosition();
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
  scale ? o.SetLocalScale(v) : o.SetLocalPosition(v);
}

// The value itself is unused; initialising it runs the registrations.
[[maybe_unused]] const bool kBuiltIn = [] {
  using K = AnimValueKind;
  RegisterAnimatedProperty("position", OnObject(K::Vector, [](Object& o, const AnimValue& v) {
                             o.SetLocalPosition(v.vector());
                           }));
  RegisterAnimatedProperty("position.x", OnObject(K::Number, [](Object& o, const AnimValue& v) {
                             SetAxis(o, 0, v.number(), false);
                           }));
  RegisterAnimatedProperty("position.y", OnObject(K::Number, [](Object& o, const AnimValue& v) {
                             SetAxis(o, 1, v.number(), false);
                           }));
  RegisterAnimatedProperty("position.z", OnObject(K::Number, [](Object& o, const AnimValue& v) {
                             SetAxis(o, 2, v.number(), false);
                           }));
  RegisterAnimatedProperty("rotation", OnObject(K::Number, [](Object& o, const AnimValue& v) {
                             // Replaces the whole local rotation and does not add to it.
                             o.SetLocalRotation(Quat::AngleZ(v.number()));
                           }));
  RegisterAnimatedProperty("scale", OnObject(K::Vector, [](Object& o, const AnimValue& v) {
                             o.SetLocalScale(v.vector());
                           }));
  RegisterAnimatedProperty("scale.x", OnObject(K::Number, [](Object& o, const AnimValue& v) {
                             SetAxis(o, 0, v.number(), true);
                           }));
  RegisterAnimatedProperty("scale.y", OnObject(K::Number, [](Object& o, const AnimValue& v) {
                             SetAxis(o, 1, v.number(), true);
                           }));
  RegisterAnimatedProperty("active", OnObject(K::Flag, [](Object& o, const AnimValue& v) {
                             // Written only on a change, so repeated equal values don't call
                             // SetActive again.
                             if (o.activeSelf() != v.flag) o.SetActive(v.flag);
                           }));
  return true;
}();

}  // namespace

void RegisterAnimatedProperty(const std::string& name, AnimatedProperty property) {
  auto& list = Table()[name];
  // The first registration fixes the kind for a name, so callers can rely on one kind for the
  // whole list. Thrown from a static initialiser, this ends the program at startup.
  if (!list.empty() && list.front().kind != property.kind)
    throw std::logic_error("animated property \"" + name + "\" registered with two kinds");
  list.push_back(std::move(property));
}

// Null for an unknown name. Map entries don't move, so the pointer stays valid as other names are
// added, but another registration under the same name may move the list's elements.
const std::vector<AnimatedProperty>* FindAnimatedProperty(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> AnimatedPropertyNames() {
  std::vector<std::string> out;
  for (auto& [name, list] : Table()) out.push_back(name);
  return out;
}

}  // namespace eng
