#pragma once

// Enumerations that scene and material files may write by name ("Radial360") or by number.
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTypes.h"

namespace eng {

template <class E>
struct NamedEnum : PlainCopy<E> {
  static const char* Name() { return "enum"; }
  // `names` lists every value with its name, in any order.
  static void LoadNamed(E& v, const nlohmann::json& j,
                        std::initializer_list<std::pair<E, const char*>> names) {
    if (std::optional<int> n = detail::Whole<int>(j)) {
      for (auto& [value, name] : names)
        if (int(value) == *n) {
          v = value;
          return;
        }
    } else if (j.is_string()) {
      for (auto& [value, name] : names)
        if (j.get<std::string>() == name) {
          v = value;
          return;
        }
    }
    std::string allowed;
    for (auto& [value, name] : names) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    throw FieldError("expected one of " + allowed + ", got " + j.dump());
  }
};

}  // namespace eng
