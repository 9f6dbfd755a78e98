/*
 * Implements a scene-tree node that owns its children and components. Only local position,
 * rotation and scale are stored, so each world value is computed on request by walking up through
 * parent_, and the world setters convert into the parent's space before calling the local ones.
 * Changes to activity, parentage and components are reported to the World after the object's own
 * fields are updated.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"

namespace eng {

Object::Object(World& world, std::string n) : name(std::move(n)), world_(&world) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->ActivationChanged(*this);
}

// Takes the path one name at a time: empty parts and "." are skipped, ".." climbs and gives
// nullptr above a root, and an empty path returns this object. Among children of the same name,
// the first one not awaiting destruction wins.
Object* Object::Find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (head.empty() || head == ".") continue;
    if (head == "..") {
      cur = cur->parent_;
      if (!cur) return nullptr;
      continue;
    }
    const Object* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name == head && !c->pendingDestroy_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Object*>(cur);
}

std::string Object::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

size_t Object::SiblingIndex() const {
  auto& list = parent_ ? parent_->children_ : world_->roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

Vec3 Object::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Object::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Object::lossyScale() const {
  return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

uint64_t Object::LastMoved() const {
  uint64_t last = 0;
  for (const Object* o = this; o; o = o->parent_) last = std::max(last, o->moved_);
  return last;
}

Vec3 Object::TransformPoint(Vec3 local) const {
  return position() + rotation() * Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse order: move, turn, then scale. For an unrotated object at x 10
// with scale 2, world x 14 gives local x 2. An axis scaled to almost nothing gives 0 instead of
// dividing by zero.
Vec3 Object::InverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 p = rotation().Inverse() * (world - position());
  auto safe = [](float v, float d) { return std::fabs(d) < 1e-9f ? 0.f : v / d; };
  return {safe(p.x, s.x), safe(p.y, s.y), safe(p.z, s.z)};
}

void Object::SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

void Object::SetRotation(Quat world) { SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world); }

void Object::SetParent(Object* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  // IsChildOf counts an object as its own child, so this also refuses to parent an object to
  // itself.
  if (newParent && newParent->IsChildOf(this))
    throw std::logic_error("cannot move " + Path() + " under its own descendant");
  // Read before parent_ changes, since these getters walk up through it.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  std::unique_ptr<Object> self = world_->Detach(*this);
  parent_ = newParent;
  Moved();
  if (newParent)
    newParent->children_.push_back(std::move(self));
  else
    world_->Adopt(std::move(self));
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent scale of 2 becomes 3; a near-zero parent scale keeps the
    // world value undivided.
    auto safe = [](float v, float d) { return std::fabs(d) < 1e-9f ? v : v / d; };
    localScale_ = {safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)};
  }
  world_->ActivationChanged(*this);
}

Component* Object::AddComponent(std::unique_ptr<Component> c) {
  c->object_ = this;
  // typeid sees the dynamic type. An unregistered class keeps a null type_, which
  // GetComponent(const TypeInfo&) skips.
  if (!c->type_) c->type_ = Registry::Get().Find(typeid(*c));
  Component* raw = c.get();
  components_.push_back(std::move(c));
  world_->ComponentAdded(*raw);
  return raw;
}

Component* Object::AddComponent(const TypeInfo& type) {
  if (!type.create) throw std::logic_error("component type " + type.name + " cannot be created");
  auto c = type.create();
  c->type_ = &type;
  return AddComponent(std::move(c));
}

Component* Object::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->type_ && c->type_->IsA(type) && !c->destroying_) return c.get();
  return nullptr;
}

}  // namespace eng
