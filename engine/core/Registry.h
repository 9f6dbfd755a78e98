#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class Component;
class Object;
struct TypeInfo;

// The argument of a method called by name: none, int, float, string or bool.
using MethodArg = std::variant<std::monostate, int, float, std::string, bool>;

enum class ArgKind { None, Int, Float, String, Bool };

// Collects references by path while a file loads; they are resolved once the whole tree exists.
class FieldLoader {
 public:
  virtual ~FieldLoader() = default;
  // `ref` is {"ref": "path"} (an object of the file) or {"asset": "prefabs/X"} (a template);
  // `bind` receives the object and returns false if it lacks what the field needs.
  virtual void DeferRef(const nlohmann::json& ref, std::string wanted,
                        std::function<bool(Object*)> bind) = 0;
  virtual std::string Where() const = 0;  // field description for messages
};

// Original to copy, for references inside an instantiated tree.
struct CloneMap {
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Component*, Component*> components;
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Component&, const nlohmann::json&, FieldLoader&)> load;
  std::function<void(Component& dst, const Component& src, const CloneMap&)> copy;
  // Plain int, float, string and bool fields can be set from code by name; empty for others.
  std::function<void(Component&, const MethodArg&)> set;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const MethodArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::map<std::string, FieldInfo, std::less<>> fields;
  std::map<std::string, MethodInfo, std::less<>> methods;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  bool IsA(const TypeInfo& other) const;
  // Looked up when first asked, and again after any type registers: the base may register after
  // the type, in another file.
  const TypeInfo* Base() const;

 private:
  mutable std::atomic<const TypeInfo*> base_{nullptr};
  mutable std::atomic<unsigned> baseAsOf_{0};  // the registry's count of types when base_ was found
};

class Registry {
 public:
  static Registry& Get();
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index t) const;
  TypeInfo& Add(std::string name, std::type_index t, std::type_index base,
                std::function<std::unique_ptr<Component>()> create);
  std::vector<const TypeInfo*> All() const;
  // Grows with every type registered (all of them before main, from static initialisers).
  unsigned Generation() const { return generation_.load(std::memory_order_acquire); }

 private:
  std::atomic<unsigned> generation_{1};
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// How a member of type T is read from a content file. Specialised in FieldTypes.h.
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<M>::Name();
    f.load = [member](Component& c, const nlohmann::json& j, FieldLoader& l) {
      FieldTraits<M>::Load(static_cast<T&>(c).*member, j, l);
    };
    f.copy = [member](Component& dst, const Component& src, const CloneMap& m) {
      FieldTraits<M>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, m);
    };
    if constexpr (std::is_same_v<M, int> || std::is_same_v<M, float> ||
                  std::is_same_v<M, std::string> || std::is_same_v<M, bool>) {
      f.set = [member](Component& c, const MethodArg& a) {
        if (std::holds_alternative<M>(a)) static_cast<T&>(c).*member = std::get<M>(a);
      };
    }
    info_.fields[std::move(name)] = std::move(f);
    return *this;
  }

  TypeBuilder& Method(std::string name, void (T::*fn)()) {
    return Add(std::move(name), ArgKind::None,
               [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); });
  }
  TypeBuilder& Method(std::string name, void (T::*fn)(int)) {
    return Add(std::move(name), ArgKind::Int, [fn](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*fn)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
    });
  }
  TypeBuilder& Method(std::string name, void (T::*fn)(float)) {
    return Add(std::move(name), ArgKind::Float, [fn](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*fn)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.f);
    });
  }
  TypeBuilder& Method(std::string name, void (T::*fn)(bool)) {
    return Add(std::move(name), ArgKind::Bool, [fn](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*fn)(std::holds_alternative<bool>(a) && std::get<bool>(a));
    });
  }
  TypeBuilder& Method(std::string name, void (T::*fn)(std::string)) {
    return Add(std::move(name), ArgKind::String, [fn](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a)
                                                                      : std::string());
    });
  }

 private:
  TypeBuilder& Add(std::string name, ArgKind kind,
                   std::function<void(Component&, const MethodArg&)> call) {
    info_.methods[name] = MethodInfo{name, kind, std::move(call)};
    return *this;
  }
  TypeInfo& info_;
};

template <class T, class Base>
TypeInfo& RegisterType(std::string name, void (*describe)(TypeBuilder<T>&)) {
  std::function<std::unique_ptr<Component>()> make;
  if constexpr (!std::is_abstract_v<T>) make = [] { return std::make_unique<T>(); };
  TypeInfo& info = Registry::Get().Add(std::move(name), typeid(T), typeid(Base), std::move(make));
  TypeBuilder<T> b(info);
  if (describe) describe(b);
  return info;
}

}  // namespace eng

// Registers a component type with its fields and methods, from its .cpp file:
//   PE_COMPONENT(Playercontroller, eng::Component) { t.Field("Speed", &Playercontroller::Speed); }
#define PE_COMPONENT(Type, Base)                                                        \
  static void pe_describe_##Type(::eng::TypeBuilder<Type>& t);                          \
  [[maybe_unused]] static const ::eng::TypeInfo& pe_type_##Type =                       \
      ::eng::RegisterType<Type, Base>(#Type, &pe_describe_##Type);                      \
  static void pe_describe_##Type([[maybe_unused]] ::eng::TypeBuilder<Type>& t)
