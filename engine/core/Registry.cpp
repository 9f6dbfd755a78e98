/*
 * Keeps one process-wide table of component types, found by name or by C++ type, and answers
 * questions that walk a type's chain of bases. A type records its base only as a type_index, which
 * Base() resolves through the registry and caches until Add changes the generation.
 */
#include "engine/core/Registry.h"

#include <stdexcept>

namespace eng {

const TypeInfo* TypeInfo::Base() const {
  const Registry& r = Registry::Get();
  unsigned now = r.Generation();
  // Pairs with the release store below: a thread that sees the current generation also sees the
  // base_ stored before it. A missing base is cached as null in the same way.
  if (baseAsOf_.load(std::memory_order_acquire) == now) return base_.load(std::memory_order_relaxed);
  const TypeInfo* base = r.Find(baseType);
  base_.store(base, std::memory_order_relaxed);
  baseAsOf_.store(now, std::memory_order_release);
  return base;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  // The most derived type is searched first, so its field hides a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->Base()) {
    auto it = t->fields.find(n);
    if (it != t->fields.end()) return &it->second;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    auto it = t->methods.find(n);
    if (it != t->methods.end()) return &it->second;
  }
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t == &other) return true;
  return false;
}

Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

TypeInfo& Registry::Add(std::string name, std::type_index t, std::type_index base,
                        std::function<std::unique_ptr<Component>()> create) {
  if (byName_.count(name)) throw std::logic_error("component type registered twice: " + name);
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = t;
  info->baseType = base;
  info->create = std::move(create);
  // The TypeInfo lives on the heap, so this reference and the pointer in byType_ survive the move
  // into byName_.
  TypeInfo& ref = *info;
  byType_[t] = &ref;
  byName_[std::move(name)] = std::move(info);
  generation_.fetch_add(1, std::memory_order_acq_rel);
  return ref;
}

std::vector<const TypeInfo*> Registry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : byName_) out.push_back(t.get());
  return out;
}

}  // namespace eng
