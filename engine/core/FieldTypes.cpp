#include "engine/core/FieldTypes.h"

#include <nlohmann/json.hpp>

namespace eng {

namespace detail {
void Expect(bool ok, const nlohmann::json& j, const char* what) {
  if (!ok) throw FieldError(std::string("expected ") + what + ", got " + j.dump());
}
float Num(const nlohmann::json& j) {
  Expect(j.is_number(), j, "a number");
  return j.get<float>();
}
int EnumNumber(const nlohmann::json& j) {
  Expect(j.is_number_integer(), j, "an enumeration value (integer)");
  return j.get<int>();
}
bool IsReference(const nlohmann::json& j) {
  if (j.is_null()) return false;
  bool ok = j.is_object() && ((j.contains("ref") && j["ref"].is_string()) ||
                              (j.contains("asset") && j["asset"].is_string()));
  Expect(ok, j, "{\"ref\": \"path\"}, {\"asset\": \"prefabs/Name\"} or null");
  return true;
}
size_t ListSize(const nlohmann::json& j) {
  Expect(j.is_array(), j, "a list");
  return j.size();
}
const nlohmann::json& ListItem(const nlohmann::json& j, size_t i) { return j[i]; }
}  // namespace detail

void NoReferences::DeferRef(const nlohmann::json& j, std::string, std::function<bool(Object*)>) {
  throw FieldError("nothing can be referred to here, got " + j.dump());
}

void FieldTraits<int>::Load(int& v, const nlohmann::json& j, FieldLoader&) {
  detail::Expect(j.is_number_integer(), j, "an integer");
  v = j.get<int>();
}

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
  v = {detail::Num(j[0]), detail::Num(j[1]), j.size() == 3 ? detail::Num(j[2]) : 0.f};
}

}  // namespace eng
