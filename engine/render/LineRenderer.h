#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

// A polyline through its points, its width and colour running from the start values at the
// first point to the end values at the last, drawn with its first material's texture.
class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> points;
  bool useWorldSpace = true;  // false: the points are in the object's local space
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor;
  Color endColor;

  int positionCount() const { return int(points.size()); }
  // New points start at the origin; existing ones are kept.
  void SetPositionCount(int n);
  // An index outside 0..positionCount()-1 is ignored (reads give the origin).
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;
  // The points in world units, whichever space they are kept in.
  std::vector<Vec3> WorldPoints() const;

  Bounds WorldBounds() const override;
};

}  // namespace eng
