/*
 * Decides which drops a liquid layer gathers and which liquid each one is shown as. Enabled drops
 * are listed in the world's Renderers; Drops filters that list by object tag, and StyleUnder lets
 * a drop's own look override the style it is handed.
 */
#include "engine/render/Liquid.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/EnumField.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderers.h"

namespace eng {

void LiquidDrop::Enabled() { Renderers::Of(world()).Add(*this); }
void LiquidDrop::Disabled() { Renderers::Of(world()).Remove(*this); }

void FieldTraits<DropLook>::Load(DropLook& v, const nlohmann::json& j, FieldLoader&) {
  NamedEnum<DropLook>::LoadNamed(
      v, j, {{DropLook::Layer, "Layer"}, {DropLook::Lava, "Lava"}, {DropLook::Acid, "Acid"}, {DropLook::Water, "Water"}});
}

LiquidStyle LiquidDrop::StyleUnder(LiquidStyle layer) const {
  switch (look) {
    case DropLook::Lava: return LiquidStyle::Lava;
    case DropLook::Acid: return LiquidStyle::Acid;
    case DropLook::Water: return LiquidStyle::Water;
    // Falls out to the style passed in.
    case DropLook::Layer: break;
  }
  return layer;
}

LiquidStyle LiquidLayer::CurrentStyle() const {
  // Looked up on each call, so a change of the mesh's material takes effect at once. Without a
  // mesh, a material or a liquid in it, the layer's own style holds.
  if (MeshRenderer* m = mesh.get())
    if (auto mat = m->sharedMaterial(); mat && mat->liquid) return *mat->liquid;
  return style;
}

std::vector<const LiquidDrop*> LiquidLayer::Drops() const {
  std::vector<const LiquidDrop*> out;
  // An empty tag list gathers nothing. The pointers are borrowed from the world's list.
  for (const LiquidDrop* d : Renderers::Of(world()).drops())
    if (std::find(tags.begin(), tags.end(), d->object().tag) != tags.end()) out.push_back(d);
  return out;
}

}  // namespace eng

using eng::LiquidDrop;
using eng::LiquidLayer;
PE_COMPONENT(LiquidDrop, eng::Component) {
  t.Field("radius", &LiquidDrop::radius);
  t.Field("look", &LiquidDrop::look);
}
PE_COMPONENT(LiquidLayer, eng::Component) {
  t.Field("tags", &LiquidLayer::tags);
  t.Field("style", &LiquidLayer::style);
  t.Field("mesh", &LiquidLayer::mesh);
  t.Field("sortingOrder", &LiquidLayer::sortingOrder);
}
