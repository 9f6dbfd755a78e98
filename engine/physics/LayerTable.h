#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/physics/Physics2D.h"

namespace eng {

// Layer names and which pairs of layers do not collide.
struct LayerTable {
  std::array<std::string, kLayerCount> names;
  std::array<uint32_t, kLayerCount> ignore{};  // bit j of ignore[i]: layers i and j never touch

  LayerTable();
  bool Collide(int a, int b) const;
  void SetIgnore(int a, int b, bool ignore);
  int Find(std::string_view name) const;
  // {"layers": ["Default", ...] (index = layer, "" unused), "ignore": [["A", "B"], [4, 8], ...]}.
  // Throws std::runtime_error naming `where` and the bad entry.
  static LayerTable FromJson(const nlohmann::json& doc, const std::string& where);
};

}  // namespace eng
