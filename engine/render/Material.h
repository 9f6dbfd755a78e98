#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FieldTypes.h"
#include "engine/core/Service.h"
#include "engine/render/Texture.h"

namespace eng {

class World;

// The three looks of the level's liquid.
enum class LiquidStyle { Lava, Acid, Water };

// How a surface is drawn: colour and a texture with an offset and a repeat. A material loaded
// from content/materials/ is one shared object for everything that names it: scrolling its
// offset scrolls every renderer that uses it. `Clone` makes an instance of one's own.
//
// File, content/materials/<name>.json:
//   {"color": "#rrggbb" | [r, g, b, a], "texture": "pieces/pin_bar" | null,
//    "offset": [x, y], "scale": [x, y], "liquid": "Lava" | "Acid" | "Water"}
// Every key is optional; "liquid" marks a material the liquid layer can draw drops with.
class Material {
 public:
  static constexpr std::string_view kMainTexture = "_MainTex";

  std::string name;
  Color color;
  std::shared_ptr<Texture> mainTexture;
  Vec2 mainTextureOffset{0, 0};
  Vec2 mainTextureScale{1, 1};
  std::optional<LiquidStyle> liquid;

  // Named texture slots; "_MainTex" is the main texture's. Others are kept for effects that
  // scroll a second texture.
  void SetTextureOffset(std::string_view property, Vec2 offset);
  Vec2 GetTextureOffset(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vec2 scale);
  Vec2 GetTextureScale(std::string_view property) const;

  // A copy of one's own, named "<name> (Instance)"; it shares the texture.
  std::shared_ptr<Material> Clone() const;
  bool isInstance() const { return instance_; }

  // Reads a material file; throws FieldError naming the file and the key.
  static std::shared_ptr<Material> FromJson(const std::string& name, const nlohmann::json& doc,
                                            const std::string& file);

 private:
  struct Slot {
    Vec2 offset{0, 0}, scale{1, 1};
  };
  std::map<std::string, Slot, std::less<>> slots_;
  bool instance_ = false;
};

// The material assets of a world, loaded on first use and kept for the world's life, across
// scene loads, as the game's assets are.
class Materials : public Service {
 public:
  static Materials& Of(World& world);

  // The shared material "lava" of content/materials/lava.json; throws FieldError.
  std::shared_ptr<Material> Get(const std::string& name);
  // A material made in code, found by name afterwards.
  void Add(std::shared_ptr<Material> material);

 private:
  std::map<std::string, std::shared_ptr<Material>, std::less<>> loaded_;
};

// In a scene file a material is named: "thisMat": "lava". Copies of an object share it.
template <>
struct FieldTraits<std::shared_ptr<Material>> : PlainCopy<std::shared_ptr<Material>> {
  static const char* Name() { return "material"; }
  static void Load(std::shared_ptr<Material>& m, const nlohmann::json& j, FieldLoader&);
};

template <>
struct FieldTraits<LiquidStyle> : PlainCopy<LiquidStyle> {
  static const char* Name() { return "liquid style"; }
  static void Load(LiquidStyle& v, const nlohmann::json& j, FieldLoader&);
};

}  // namespace eng
