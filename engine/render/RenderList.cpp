/*
 * Decides what each camera draws and in what order, by filtering and sorting the lists that the
 * world's Renderers service keeps. Both list functions sort a vector of their own, so the
 * service's enabling order stays as it is and settles ties.
 */
#include "engine/render/RenderList.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"

namespace eng {

Bounds ViewBounds(const Camera& camera) {
  Vec2 half = camera.HalfExtents();
  Vec2 c = camera.object().position().xy();
  return {c - half, c + half};
}

std::vector<Camera*> CameraOrder(World& world) {
  std::vector<Camera*> out = Renderers::Of(world).cameras();
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

std::vector<Renderer*> RenderList(const Camera& camera) {
  Bounds view = ViewBounds(camera);
  std::vector<Renderer*> out;
  for (Renderer* r : Renderers::Of(camera.world()).renderers()) {
    int layer = r->object().layer;
    // The range test has to come first: shifting by a negative count, or by 32 or more, is
    // undefined.
    if (layer < 0 || layer > 31 || !(unsigned(camera.cullingMask) & (1u << layer))) continue;
    if (!r->WorldBounds().Overlaps(view)) continue;
    out.push_back(r);
  }
  std::stable_sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->object().position().z > b->object().position().z;
  });
  return out;
}

}  // namespace eng
