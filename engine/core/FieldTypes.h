#pragma once

// How each kind of component field is read from a content file and copied on instantiation.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace eng {

struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace detail {
inline void Expect(bool ok, const nlohmann::json& j, const char* what) {
  if (!ok) throw FieldError(std::string("expected ") + what + ", got " + j.dump());
}
// A number a float can hold: 1e39 is refused, and so is a number beyond any double, which the
// JSON reader keeps as an infinity.
inline float Num(const nlohmann::json& j) {
  Expect(j.is_number(), j, "a number");
  double d = j.get<double>();
  if (!std::isfinite(d)) throw FieldError("expected a number, got one beyond any float");
  if (std::fabs(d) > double(std::numeric_limits<float>::max()))
    throw FieldError("expected a number within a float's range (about 3.4e38), got " + j.dump());
  return float(d);
}
// A whole number that fits I, if j is one: 4294967307 does not fit an int, rather than being
// cut to 11.
template <class I>
std::optional<I> Whole(const nlohmann::json& j) {
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u <= std::uint64_t(std::numeric_limits<I>::max())) return I(u);
  } else if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if (v >= std::int64_t(std::numeric_limits<I>::min()) && v <= std::int64_t(std::numeric_limits<I>::max()))
      return I(v);
  }
  return std::nullopt;
}
template <class I = int>
I Int(const nlohmann::json& j, const char* what = "an integer") {
  Expect(j.is_number_integer(), j, what);
  std::optional<I> v = Whole<I>(j);
  if (!v)
    throw FieldError(std::string("expected ") + what + " from " + std::to_string(std::numeric_limits<I>::min()) +
                     " to " + std::to_string(std::numeric_limits<I>::max()) + ", got " + j.dump());
  return *v;
}
}  // namespace detail

// For values read where nothing can be referred to (transforms, materials, clip keys): a
// reference there is an error.
class NoReferences : public FieldLoader {
 public:
  void DeferRef(const nlohmann::json& j, std::string, std::function<bool(Object*)>) override {
    throw FieldError("nothing can be referred to here, got " + j.dump());
  }
  std::string Where() const override { return {}; }
};

template <class T>
struct PlainCopy {
  static void Copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

template <>
struct FieldTraits<int> : PlainCopy<int> {
  static const char* Name() { return "int"; }
  static void Load(int& v, const nlohmann::json& j, FieldLoader&) {
    v = detail::Int(j);
  }
};

template <>
struct FieldTraits<float> : PlainCopy<float> {
  static const char* Name() { return "float"; }
  static void Load(float& v, const nlohmann::json& j, FieldLoader&) { v = detail::Num(j); }
};

template <>
struct FieldTraits<bool> : PlainCopy<bool> {
  static const char* Name() { return "bool"; }
  static void Load(bool& v, const nlohmann::json& j, FieldLoader&) {
    detail::Expect(j.is_boolean(), j, "true or false");
    v = j.get<bool>();
  }
};

template <>
struct FieldTraits<std::string> : PlainCopy<std::string> {
  static const char* Name() { return "string"; }
  static void Load(std::string& v, const nlohmann::json& j, FieldLoader&) {
    detail::Expect(j.is_string(), j, "a string");
    v = j.get<std::string>();
  }
};

template <>
struct FieldTraits<Vec2> : PlainCopy<Vec2> {
  static const char* Name() { return "vector2"; }
  static void Load(Vec2& v, const nlohmann::json& j, FieldLoader&) {
    detail::Expect(j.is_array() && j.size() == 2, j, "[x, y]");
    v = {detail::Num(j[0]), detail::Num(j[1])};
  }
};

template <>
struct FieldTraits<Vec3> : PlainCopy<Vec3> {
  static const char* Name() { return "vector3"; }
  static void Load(Vec3& v, const nlohmann::json& j, FieldLoader&) {
    detail::Expect(j.is_array() && (j.size() == 2 || j.size() == 3), j, "[x, y] or [x, y, z]");
    v = {detail::Num(j[0]), detail::Num(j[1]), j.size() == 3 ? detail::Num(j[2]) : 0.f};
  }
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
    v = static_cast<E>(detail::Int<std::underlying_type_t<E>>(j, "an enumeration value (integer)"));
  }
};

// A reference is {"ref": "path/of/object"}, {"asset": "prefabs/Name"} or null; component
// references take the first component of the wanted type on that object.
template <class T>
struct FieldTraits<Handle<T>> {
  static const char* Name() { return "reference"; }
  static void Load(Handle<T>& h, const nlohmann::json& j, FieldLoader& l) {
    if (j.is_null()) {
      h.Reset();
      return;
    }
    bool ok = j.is_object() && ((j.contains("ref") && j["ref"].is_string()) ||
                                (j.contains("asset") && j["asset"].is_string()));
    detail::Expect(ok, j, "{\"ref\": \"path\"}, {\"asset\": \"prefabs/Name\"} or null");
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
    detail::Expect(j.is_array(), j, "a list");
    v.clear();
    v.resize(j.size());  // sized before loading: deferred references point into the elements
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<T>::Load(v[i], j[i], l);
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& m) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], m);
  }
};

}  // namespace eng
