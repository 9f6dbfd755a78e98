/*
 * Reads a colour field from content, written either as a hex string or as a list of numbers, with
 * alpha 1 when it is left out.
 */
#include <cstdlib>

#include "engine/core/FieldTypes.h"

#include <nlohmann/json.hpp>

namespace eng {

void FieldTraits<Color>::Load(Color& c, const nlohmann::json& j, FieldLoader&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
              s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    detail::Expect(ok, j, "a colour \"#rrggbb\" or \"#rrggbbaa\"");
    // Two hex digits become 0 to 1: "#ff8000" gives 1, 128/255 (about 0.5) and 0. The digits were
    // checked above, as strtol would read bad ones as 0.
    auto byte = [&](size_t at) { return std::strtol(s.substr(at, 2).c_str(), nullptr, 16) / 255.f; };
    c = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
    return;
  }
  detail::Expect(j.is_array() && (j.size() == 3 || j.size() == 4), j, "[r, g, b] or [r, g, b, a]");
  c = {detail::Num(j[0]), detail::Num(j[1]), detail::Num(j[2]), j.size() == 4 ? detail::Num(j[3]) : 1.f};
}

}  // namespace eng
