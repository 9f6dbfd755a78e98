/*
 * Tests the overlap and ray functions on bare shapes, with no scene or runtime. Box and Ball build
 * the shapes, and the tables give positions where bounding boxes alone would answer wrongly.
 */
#include <gtest/gtest.h>

#include "engine/input/Shape3D.h"

using eng::Shape3D;
using eng::Vec3;

namespace {

// Takes half extents, not full sizes, and turns the box about z only. The kind is not set here, so
// the tests count on a new Shape3D being a box.
Shape3D Box(Vec3 c, Vec3 half, float zDegrees = 0) {
  Shape3D s;
  s.center = c;
  s.half = half;
  eng::Quat q = eng::Quat::AngleZ(zDegrees);
  s.axis[0] = q * Vec3{1, 0, 0};
  s.axis[1] = q * Vec3{0, 1, 0};
  s.axis[2] = {0, 0, 1};
  return s;
}

Shape3D Ball(Vec3 c, float r) {
  Shape3D s;
  s.kind = Shape3D::Kind::Sphere;
  s.center = c;
  s.radius = r;
  return s;
}

TEST(Shape3DOverlap, OrientedShapesMeetOnlyWhereTheyReallyTouch) {
  struct Case {
    const char* what;
    Shape3D a, b;
    bool overlap;
  };
  // Its edges are only 1 from the centre when measured along the diagonals, while its bounds reach
  // 1.414; the cases play on that difference.
  const Shape3D diamond = Box({0, 0}, {1, 1, 0.5f}, 45);  // reaches 1.414 along x and y
  // The small box at (1.2, 1.2) has its nearest corner at (1.1, 1.1), 1.556 out and past the edge
  // at 1, though within the bounds. A ball there is 1.697 - 1 = 0.697 from the edge, more than its
  // radius 0.3; at (0.8, 0.8) the gap is 0.131. Exact contact counts as overlap, as do boxes of
  // zero depth in one plane.
  const Case cases[] = {
      {"diamond tip", diamond, Box({1.3f, 0}, {0.1f, 0.1f, 0.1f}), true},
      {"beside a diamond edge, inside its bounds", diamond, Box({1.2f, 1.2f}, {0.1f, 0.1f, 0.1f}), false},
      {"boxes at different depths", Box({0, 0, 0}, {1, 1, 0.2f}), Box({0, 0, 1}, {1, 1, 0.2f}), false},
      {"flat boxes in one plane", Box({0, 0}, {1, 1, 0}), Box({1.5f, 0}, {1, 1, 0}), true},
      {"ball near a diamond edge", diamond, Ball({1.2f, 1.2f}, 0.3f), false},
      {"ball on a diamond edge", diamond, Ball({0.8f, 0.8f}, 0.3f), true},
      {"balls apart", Ball({0, 0}, 1), Ball({2.1f, 0}, 1), false},
      {"balls touching", Ball({0, 0}, 1), Ball({2, 0}, 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(eng::Overlap(c.a, c.b), c.overlap);
    // Overlap has to be symmetric, also for a box paired with a ball.
    EXPECT_EQ(eng::Overlap(c.b, c.a), c.overlap);
  }
}

TEST(Shape3DRay, RayStartingInsideIsMarkedAndRayPointingAwayMisses) {
  eng::RayShapeHit hit;
  ASSERT_TRUE(eng::IntersectRay(Ball({0, 0}, 1), {0.5f, 0}, {1, 0, 0}, 10, hit));
  // A start inside still counts as a hit, so callers have to read this flag to tell it from a hit
  // on the outside.
  EXPECT_TRUE(hit.fromInside);
  EXPECT_FALSE(eng::IntersectRay(Ball({0, 0}, 1), {3, 0}, {1, 0, 0}, 10, hit));
  EXPECT_FALSE(eng::IntersectRay(Box({0, 0}, {1, 1, 1}), {3, 0}, {1, 0, 0}, 10, hit));
  ASSERT_TRUE(eng::IntersectRay(Ball({0, 0}, 1), {-3, 0}, {1, 0, 0}, 10, hit));
  // From x -3 to the sphere's near side at -1, with the normal facing back against the ray.
  EXPECT_FLOAT_EQ(hit.distance, 2);
  EXPECT_EQ(hit.normal, (Vec3{-1, 0, 0}));
}

}  // namespace
