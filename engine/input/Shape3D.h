#pragma once

#include "engine/core/Math.h"

namespace eng {

// A touch area placed in the world: an oriented box or a sphere.
struct Shape3D {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Box;
  Vec3 center;
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit box axes
  Vec3 half;                                         // box half extents along the axes
  float radius = 0;                                  // sphere

  bool Contains(Vec3 p) const;
};

struct RayShapeHit {
  float distance = 0;
  Vec3 normal;
  bool fromInside = false;  // the ray starts inside the shape; distance is then 0
};

// `direction` is a unit vector. A hit further than `maxDistance` is no hit.
bool IntersectRay(const Shape3D& s, Vec3 origin, Vec3 direction, float maxDistance,
                  RayShapeHit& hit);

// Touching counts as overlapping, so flat areas lying in one plane can meet.
bool Overlap(const Shape3D& a, const Shape3D& b);

}  // namespace eng
