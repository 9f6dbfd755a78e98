/*
 * Finds or creates a world's registry of drawables, and during static initialization registers an
 * installer that sets it up together with Materials.
 */
#include "engine/render/Renderers.h"

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/runtime/Runtime.h"

namespace eng {

Renderers& Renderers::Of(World& world) {
  if (auto* r = world.Get<Renderers>()) return *r;
  return world.Install<Renderers>();
}

namespace {
[[maybe_unused]] const bool installed = [] {
  RegisterServiceInstaller(500, [](World& w) {
    Renderers::Of(w);
    Materials::Of(w);
  });
  return true;
}();
}  // namespace

}  // namespace eng
