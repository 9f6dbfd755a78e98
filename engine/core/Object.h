#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class World;

class Object : public Lived {
 public:
  Object(World& world, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  World& world() const { return *world_; }

  // Hierarchy.
  Object* parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  Object* Child(size_t i) const { return children_[i].get(); }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  // Moves this object under `parent` (nullptr: a root of the scene), keeping its world place
  // unless `keepWorld` is false.
  void SetParent(Object* parent, bool keepWorld = true);
  // A descendant by path of names, "Panel/Button"; nullptr when missing.
  Object* Find(std::string_view path) const;
  std::string Path() const;
  bool IsChildOf(const Object* ancestor) const;
  size_t SiblingIndex() const;

  // Activity.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsPendingDestroy() const { return pendingDestroy_; }

  // Transform.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  // Setting what is already there is no move (an animation or tween holding a pose every frame).
  void SetLocalPosition(Vec3 p) {
    if (Same(localPosition_, p)) return;
    localPosition_ = p;
    Moved();
  }
  void SetLocalRotation(Quat q) {
    if (Same(localRotation_, q)) return;
    localRotation_ = q;
    Moved();
  }
  void SetLocalScale(Vec3 s) {
    if (Same(localScale_, s)) return;
    localScale_ = s;
    Moved();
  }
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e.x, e.y, e.z)); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e.x, e.y, e.z)); }
  // A stamp of the last change to the place, turn or scale of this object or of any of its
  // parents: larger than every earlier stamp, so that a reader who remembers MoveClock() knows
  // whether anything moved since (the physics world skips bodies that did not).
  uint64_t LastMoved() const;
  static uint64_t MoveClock() { return moveClock_; }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

  // Components.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
  }
  Component* AddComponent(std::unique_ptr<Component> c);
  Component* AddComponent(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  Component* GetComponent(const TypeInfo& type) const;

 private:
  void Moved() { moved_ = ++moveClock_; }
  // The very same bits (so that -0 and 0, or a NaN, still count as a change).
  template <class T>
  static bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
  static inline uint64_t moveClock_ = 0;
  uint64_t moved_ = 0;
  friend class World;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  World* world_;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingDestroy_ = false;
  bool survivesLoad_ = false;
  bool inScene_ = false;  // attached to the world's tree (templates being built are not)
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace eng
