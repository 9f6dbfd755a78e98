/*
 * Turns JSON values into field values, checking kind and range first so that unfit content ends in
 * a FieldError. The loaders at the end are built on the helpers in detail, which the header's
 * templates also call to read enumerations, lists and references. Each loader assigns its field
 * only after the checks, so a throw leaves the old value in place.
 */
#include "engine/core/FieldTypes.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumbers.h"

namespace eng {

namespace detail {
void Expect(bool ok, const nlohmann::json& j, const char* what) {
  if (!ok) throw FieldError(std::string("expected ") + what + ", got " + j.dump());
}
// A number a float can hold: 1e39 is refused, and so is a number beyond any double, which the
// JSON reader keeps as an infinity.
float Num(const nlohmann::json& j) {
  Expect(j.is_number(), j, "a number");
  double d = j.get<double>();
  // dump() writes a non-finite number as null, so this message leaves the value out.
  if (!std::isfinite(d)) throw FieldError("expected a number, got one beyond any float");
  if (std::fabs(d) > double(std::numeric_limits<float>::max()))
    throw FieldError("expected a number within a float's range (about 3.4e38), got " + j.dump());
  return float(d);
}
std::int64_t EnumNumber(const nlohmann::json& j, std::int64_t lo, std::int64_t hi) {
  const char* what = "an enumeration value (integer)";
  std::int64_t v = Int<std::int64_t>(j, what);
  // For an enumeration kept in a uint8_t the bounds are 0 and 255: 300 passes Int above and is
  // refused here.
  if (v < lo || v > hi)
    throw FieldError(std::string("expected ") + what + " from " + std::to_string(lo) + " to " + std::to_string(hi) +
                     ", got " + j.dump());
  return v;
}
bool IsReference(const nlohmann::json& j) {
  // Null is a valid way to say "no reference"; the caller then resets its handle.
  if (j.is_null()) return false;
  // contains() comes first because [] on a const object requires the key to exist.
  bool ok = j.is_object() && ((j.contains("ref") && j["ref"].is_string()) ||
                              (j.contains("asset") && j["asset"].is_string()));
  Expect(ok, j, "{\"ref\": \"path\"}, {\"asset\": \"prefabs/Name\"} or null");
  return true;
}
size_t ListSize(const nlohmann::json& j) {
  Expect(j.is_array(), j, "a list");
  return j.size();
}
// Does not check the index: i must be below ListSize(j).
const nlohmann::json& ListItem(const nlohmann::json& j, size_t i) { return j[i]; }
}  // namespace detail

// A null reference still loads, since a handle's loader returns before deferring it.
void NoReferences::DeferRef(const nlohmann::json& j, std::string, std::function<bool(Object*)>) {
  throw FieldError("nothing can be referred to here, got " + j.dump());
}

void FieldTraits<int>::Load(int& v, const nlohmann::json& j, FieldLoader&) { v = detail::Int(j); }

void FieldTraits<float>::Load(float& v, const nlohmann::json& j, FieldLoader&) {
  v = detail::Num(j);
}

void FieldTraits<bool>::Load(bool& v, const nlohmann::json& j, FieldLoader&) {
  detail::Expect(j.is_boolean(), j, "true or false");
  v = j.get<bool>();
}

void FieldTraits<std::string>::Load(std::string& v, const nlohmann::json& j, FieldLoader&) {
  detail::Expect(j.is_string(), j, "a string");
  v = j.get<std::string>();
}

void FieldTraits<Vec2>::Load(Vec2& v, const nlohmann::json& j, FieldLoader&) {
  detail::Expect(j.is_array() && j.size() == 2, j, "[x, y]");
  v = {detail::Num(j[0]), detail::Num(j[1])};
}

void FieldTraits<Vec3>::Load(Vec3& v, const nlohmann::json& j, FieldLoader&) {
  detail::Expect(j.is_array() && (j.size() == 2 || j.size() == 3), j, "[x, y] or [x, y, z]");
  // Two numbers leave z at 0: [3, 4] becomes (3, 4, 0).
  v = {detail::Num(j[0]), detail::Num(j[1]), j.size() == 3 ? detail::Num(j[2]) : 0.f};
}

}  // namespace eng
