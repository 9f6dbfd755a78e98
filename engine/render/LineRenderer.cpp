/*
 * Keeps a polyline's points and works out the rectangle it covers. WorldBounds measures what
 * WorldPoints returns, so points kept in local space are transformed first.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace eng {

// A negative count empties the line; unclamped, it would turn into a huge size_t.
void LineRenderer::SetPositionCount(int n) { points.resize(size_t(std::max(n, 0))); }

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index >= 0 && index < positionCount()) points[size_t(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points[size_t(index)] : Vec3{};
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
  if (useWorldSpace) return points;
  std::vector<Vec3> out;
  out.reserve(points.size());
  for (Vec3 p : points) out.push_back(object().TransformPoint(p));
  return out;
}

Bounds LineRenderer::WorldBounds() const {
  std::vector<Vec3> pts = WorldPoints();
  // A line without points still has bounds: an empty rectangle at the object's position.
  if (pts.empty()) {
    Vec2 c = object().position().xy();
    return {c, c};
  }
  Bounds b{pts[0].xy(), pts[0].xy()};
  for (Vec3 p : pts) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  // Half the wider end is added on each side, since the points run along the line's middle: widths
  // 0.1 and 0.4 pad by 0.2.
  float pad = std::max(startWidth, endWidth) * 0.5f;
  b.min -= Vec2{pad, pad};
  b.max += Vec2{pad, pad};
  return b;
}

}  // namespace eng

using eng::LineRenderer;
PE_COMPONENT(LineRenderer, eng::Renderer) {
  t.Field("points", &LineRenderer::points);
  t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.Field("startWidth", &LineRenderer::startWidth);
  t.Field("endWidth", &LineRenderer::endWidth);
  t.Field("startColor", &LineRenderer::startColor);
  t.Field("endColor", &LineRenderer::endColor);
}
