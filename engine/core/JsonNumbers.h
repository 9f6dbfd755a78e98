#pragma once

// Whole numbers read from a content file, checked against the type that keeps them: 4294967307
// does not fit an int, rather than being cut to 11. For the engine's own readers, which see the
// JSON library; components read through FieldTypes.h.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTypes.h"

namespace eng::detail {

// A whole number that fits I, if j is one.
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

}  // namespace eng::detail
