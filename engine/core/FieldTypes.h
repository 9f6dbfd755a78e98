#pragma once

// How each kind of component field is read from a content file and copied on instantiation.
// Reading a value lives in FieldTypes.cpp, so a component's source never sees the JSON library;
// the templates here only hand the value on.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace eng {

struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace detail {
void Expect(bool ok, const nlohmann::json& j, const char* what);
float Num(const nlohmann::json& j);
// A whole number from lo to hi for an enumeration field; a FieldError for anything else.
std::int64_t EnumNumber(const nlohmann::json& j, std::int64_t lo, std::int64_t hi);
// False for null; a FieldError unless `j` is {"ref": "path"} or {"asset": "prefabs/Name"}.
bool IsReference(const nlohmann::json& j);
// The length of a list; a FieldError for anything else.
size_t ListSize(const nlohmann::json& j);
const nlohmann::json& ListItem(const nlohmann::json& j, size_t i);
}  // namespace detail

// For values read where nothing can be referred to (transforms, materials, clip keys): a
// reference there is an error.
class NoReferences : public FieldLoader {
 public:
  void DeferRef(const nlohmann::json& j, std::string, std::function<bool(Object*)>) override;
  std::string Where() const override { return {}; }
};

template <class T>
struct PlainCopy {
  static void Copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

template <>
struct FieldTraits<int> : PlainCopy<int> {
  static const char* Name() { return "int"; }
  static void Load(int& v, const nlohmann::json& j, FieldLoader&);
};

template <>
struct FieldTraits<float> : PlainCopy<float> {
  static const char* Name() { return "float"; }
  static void Load(float& v, const nlohmann::json& j, FieldLoader&);
};

template <>
struct FieldTraits<bool> : PlainCopy<bool> {
  static const char* Name() { return "bool"; }
  static void Load(bool& v, const nlohmann::json& j, FieldLoader&);
};

template <>
struct FieldTraits<std::string> : PlainCopy<std::string> {
  static const char* Name() { return "string"; }
  static void Load(std::string& v, const nlohmann::json& j, FieldLoader&);
};

template <>
struct FieldTraits<Vec2> : PlainCopy<Vec2> {
  static const char* Name() { return "vector2"; }
  static void Load(Vec2& v, const nlohmann::json& j, FieldLoader&);
};

template <>
struct FieldTraits<Vec3> : PlainCopy<Vec3> {
  static const char* Name() { return "vector3"; }
  static void Load(Vec3& v, const nlohmann::json& j, FieldLoader&);
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> : PlainCopy<Color> {
  static const char* Name() { return "color"; }
  static void Load(Color& c, const nlohmann::json& j, FieldLoader&);
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
  static const char* Name() { return "enum"; }
  static void Load(E& v, const nlohmann::json& j, FieldLoader&) {
    using U = std::underlying_type_t<E>;
    v = static_cast<E>(detail::EnumNumber(j, std::int64_t(std::numeric_limits<U>::min()),
                                          std::int64_t(std::numeric_limits<U>::max())));
  }
};

// A reference is {"ref": "path/of/object"}, {"asset": "prefabs/Name"} or null; component
// references take the first component of the wanted type on that object.
template <class T>
struct FieldTraits<Handle<T>> {
  static const char* Name() { return "reference"; }
  static void Load(Handle<T>& h, const nlohmann::json& j, FieldLoader& l) {
    if (!detail::IsReference(j)) {
      h.Reset();
      return;
    }
    std::string wanted = "an object";
    if constexpr (!std::is_same_v<T, Object>) {
      const TypeInfo* t = Registry::Get().Find(typeid(T));
      wanted = t ? "a " + t->name : "a component";
    }
    l.DeferRef(j, wanted,
               [&h](Object* o) {
                 if constexpr (std::is_same_v<T, Object>) {
                   h = o;
                 } else {
                   h = o->GetComponent<T>();
                 }
                 return bool(h);
               });
  }
  static void Copy(Handle<T>& dst, const Handle<T>& src, const CloneMap& m) {
    T* p = src.get();
    if constexpr (std::is_same_v<T, Object>) {
      auto it = m.objects.find(p);
      dst = it == m.objects.end() ? p : it->second;
    } else {
      auto it = m.components.find(p);
      dst = it == m.components.end() ? p : static_cast<T*>(it->second);
    }
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static std::string Name() { return std::string("list of ") + FieldTraits<T>::Name(); }
  static void Load(std::vector<T>& v, const nlohmann::json& j, FieldLoader& l) {
    size_t n = detail::ListSize(j);
    v.clear();
    v.resize(n);  // sized before loading: deferred references point into the elements
    for (size_t i = 0; i < n; ++i) FieldTraits<T>::Load(v[i], detail::ListItem(j, i), l);
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& m) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], m);
  }
};

}  // namespace eng
