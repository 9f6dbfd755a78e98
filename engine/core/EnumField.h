#pragma once

// Enumerations that scene and material files may write by name ("Radial360") or by number.
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/FieldTypes.h"

namespace eng {

namespace detail {
// The value `j` names, by number or by name, among `names`; a FieldError listing the names.
int NamedNumber(const nlohmann::json& j, const std::vector<std::pair<int, const char*>>& names);
}  // namespace detail

template <class E>
struct NamedEnum : PlainCopy<E> {
  static const char* Name() { return "enum"; }
  // `names` lists every value with its name, in any order.
  static void LoadNamed(E& v, const nlohmann::json& j,
                        std::initializer_list<std::pair<E, const char*>> names) {
    std::vector<std::pair<int, const char*>> numbered;
    for (auto& [value, name] : names) numbered.emplace_back(int(value), name);
    v = static_cast<E>(detail::NamedNumber(j, numbered));
  }
};

}  // namespace eng
