#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace eng {

// An axis-aligned box in world units.
struct Bounds {
  Vec2 min, max;
  bool Overlaps(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

// The box around a quad of `size` centred on `o`, whatever its turn.
Bounds QuadBounds(const Object& o, Vec2 size);

// Something a camera draws. Drawn while enabled and its object active; the registry of the
// world (`Renderers`) follows that, so nothing walks the scene to find what to draw.
// Subclasses that override Enabled or Disabled call these first.
class Renderer : public Component {
 public:
  int sortingOrder = 0;
  // Materials by index; shared assets unless an instance was asked for.
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // The first material as an instance of this renderer's own, made from the shared one on
  // first use (an empty material when it had none): changing it changes this renderer only.
  Material& material();
  // Every material as an instance of its own.
  std::vector<std::shared_ptr<Material>>& materials();

  // The world box the renderer covers, for culling.
  virtual Bounds WorldBounds() const = 0;

 protected:
  void Enabled() override;
  void Disabled() override;
};

}  // namespace eng
