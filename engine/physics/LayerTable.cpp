/*
 * Holds the layer names and a symmetric table of ignored pairs, one bit mask per layer, and can
 * build both from JSON. FromJson reads the names before the pairs, because a pair may refer to a
 * layer by name.
 */
#include "engine/physics/LayerTable.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

LayerTable::LayerTable() {
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
}

// Layers outside the range count as colliding, and the check keeps the shift below 32 bits.
bool LayerTable::Collide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
  return !(ignore[a] & (1u << b));
}

// Both directions are written so Collide gives the same answer in either order: (4, 8) sets bit 8
// of ignore[4] and bit 4 of ignore[8].
void LayerTable::SetIgnore(int a, int b, bool on) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  if (on) {
    ignore[a] |= 1u << b;
    ignore[b] |= 1u << a;
  } else {
    ignore[a] &= ~(1u << b);
    ignore[b] &= ~(1u << a);
  }
}

// An empty name would otherwise match the first unnamed layer, which is 3 in the default table.
int LayerTable::Find(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

LayerTable LayerTable::FromJson(const nlohmann::json& doc, const std::string& where) {
  auto fail = [&](const std::string& what) {
    throw std::runtime_error(where + ": " + what);
  };
  if (!doc.is_object()) fail("expected an object with \"layers\" and \"ignore\"");
  LayerTable t;
  // The document's names replace the defaults entirely; without a "layers" list, pairs can be
  // given by number alone.
  t.names.fill("");
  if (doc.contains("layers")) {
    const auto& l = doc["layers"];
    if (!l.is_array() || l.size() > size_t(kLayerCount))
      fail("\"layers\" must be a list of at most 32 names");
    for (size_t i = 0; i < l.size(); ++i) {
      if (!l[i].is_string()) fail("layer " + std::to_string(i) + " must be a name (\"\" for none)");
      std::string n = l[i].get<std::string>();
      // Find sees just the names stored so far, so the second use of a name is the one reported.
      // Empty names may repeat.
      if (!n.empty() && t.Find(n) >= 0) fail("layer name \"" + n + "\" is used twice");
      t.names[i] = n;
    }
  }
  if (doc.contains("ignore")) {
    const auto& ig = doc["ignore"];
    if (!ig.is_array()) fail("\"ignore\" must be a list of pairs of layers");
    for (size_t i = 0; i < ig.size(); ++i) {
      const auto& pair = ig[i];
      if (!pair.is_array() || pair.size() != 2)
        fail("ignore entry " + std::to_string(i) + " must be a pair of layers, got " + pair.dump());
      int layer[2];
      for (int k = 0; k < 2; ++k) {
        const auto& e = pair[k];
        if (e.is_number_integer()) {
          layer[k] = e.get<int>();
          if (layer[k] < 0 || layer[k] >= kLayerCount)
            fail("ignore entry " + std::to_string(i) + ": layer " + e.dump() + " is not 0-31");
        } else if (e.is_string()) {
          layer[k] = t.Find(e.get<std::string>());
          if (layer[k] < 0)
            fail("ignore entry " + std::to_string(i) + ": no layer named " + e.dump());
        } else {
          fail("ignore entry " + std::to_string(i) + ": expected a layer name or number, got " +
               e.dump());
        }
      }
      t.SetIgnore(layer[0], layer[1], true);
    }
  }
  return t;
}

}  // namespace eng
