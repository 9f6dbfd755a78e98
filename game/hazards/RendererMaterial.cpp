/*
 * Looks up one of a renderer's materials by index, giving null for a negative index, one past the
 * end or an empty slot.
 */
#include "game/hazards/RendererMaterial.h"

#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace hazards {

eng::Material* ScrolledMaterial(eng::Renderer& renderer, int index, bool& warned, const eng::Component& who) {
  auto& mats = renderer.materials();
  if (index >= 0 && std::size_t(index) < mats.size() && mats[std::size_t(index)]) return mats[std::size_t(index)].get();
  // The flag belongs to the caller, so repeated lookups from a frame loop log the miss once.
  if (!warned)
    eng::LogWarning(who.object().Path() + ": its renderer has no material " + std::to_string(index) +
                    " to scroll");
  warned = true;
  return nullptr;
}

}  // namespace hazards
