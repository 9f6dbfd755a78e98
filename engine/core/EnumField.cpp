/*
 * Matches a JSON number or string against a table of values and names, and throws an error listing
 * the names on a miss.
 */
#include "engine/core/EnumField.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumbers.h"

namespace eng::detail {

int NamedNumber(const nlohmann::json& j, const std::vector<std::pair<int, const char*>>& names) {
  // A whole number that is not in the table falls through to the error, so no unlisted value is
  // returned.
  if (std::optional<int> n = Whole<int>(j)) {
    for (auto& [value, name] : names)
      if (value == *n) return value;
  } else if (j.is_string()) {
    for (auto& [value, name] : names)
      if (j.get<std::string>() == name) return value;
  }
  std::string allowed;
  for (auto& [value, name] : names) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
  throw FieldError("expected one of " + allowed + ", got " + j.dump());
}

}  // namespace eng::detail
