#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

// One drop of a level's liquid: the front end does not draw it on its own but merges every
// drop of a liquid layer into one body. The drop's look comes from its layer.
class LiquidDrop : public Component {
 public:
  float radius = 0.15f;  // world units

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

  LiquidStyle CurrentStyle() const;
  // The drops of this layer's tags that are enabled on active objects.
  std::vector<const LiquidDrop*> Drops() const;
};

}  // namespace eng
