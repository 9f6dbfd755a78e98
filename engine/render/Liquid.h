#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

// Which liquid a drop is drawn as: its layer's liquid, or one of its own (a level's water next to
// its lava, acid in a lava level).
enum class DropLook { Layer, Lava, Acid, Water };

template <>
struct FieldTraits<DropLook> : PlainCopy<DropLook> {
  static const char* Name() { return "drop look"; }
  static void Load(DropLook& v, const nlohmann::json& j, FieldLoader&);
};

// One drop of a level's liquid: the front end does not draw it on its own but merges every
// drop of one liquid into one body. The drop's look comes from its layer unless it has its own.
class LiquidDrop : public Component {
 public:
  float radius = 0.15f;  // world units
  DropLook look = DropLook::Layer;

  // The liquid this drop is drawn as under a layer showing `layer`.
  LiquidStyle StyleUnder(LiquidStyle layer) const;

 protected:
  void Enabled() override;
  void Disabled() override;
};

// On the level camera: which drops are drawn as liquid, and how. The style is the liquid
// material of `mesh` when it has one (the level switches that material between lava, acid and
// water), otherwise `style`.
class LiquidLayer : public Component {
 public:
  std::vector<std::string> tags{"Lava", "water"};
  LiquidStyle style = LiquidStyle::Lava;
  Handle<MeshRenderer> mesh;
  // Drawn among the sprites by this order: behind the walls (0), in front of the background.
  int sortingOrder = -10;

  LiquidStyle CurrentStyle() const;
  // The drops of this layer's tags that are enabled on active objects.
  std::vector<const LiquidDrop*> Drops() const;
};

}  // namespace eng
