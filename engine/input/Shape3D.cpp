/*
 * Answers whether a point lies in a box or sphere, where a ray first meets one, and whether two of
 * them overlap. The public functions at the end choose a routine by kind. Box tests work in a
 * box's own axes, where its faces lie at plus and minus the half extents. Nothing is kept between
 * calls, and the results rely on box axes that are unit length and perpendicular.
 */
#include "engine/input/Shape3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// A direction component smaller than this counts as parallel to the faces, which avoids dividing
// by almost zero.
constexpr float kParallel = 1e-8f;

Vec3 ToLocal(const Shape3D& s, Vec3 p) {
  Vec3 d = p - s.center;
  return {Dot(d, s.axis[0]), Dot(d, s.axis[1]), Dot(d, s.axis[2])};
}

float Component(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Cuts the ray with the pair of face planes on each axis and keeps the overlap of the three
// intervals. With half extent 1, a ray from x = -3 along +x gets t1 = 2 and t2 = 4, so it hits at
// distance 2 with the normal along -x.
bool RayBox(const Shape3D& s, Vec3 origin, Vec3 dir, float maxDistance, RayShapeHit& hit) {
  Vec3 o = ToLocal(s, origin);
  Vec3 d{Dot(dir, s.axis[0]), Dot(dir, s.axis[1]), Dot(dir, s.axis[2])};
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    float oi = Component(o, i), di = Component(d, i), hi = Component(s.half, i);
    if (std::fabs(di) < kParallel) {
      // A parallel ray outside this pair of planes can never enter; one between them is not
      // limited by this axis.
      if (std::fabs(oi) > hi) return false;
      continue;
    }
    float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
    float sign = -1;  // entering through the face on the negative side
    // The ray runs towards the negative side, so it enters through the positive face.
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = i;
      enterSign = sign;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  // The whole box lies behind the origin.
  if (tExit < 0) return false;
  // The ray was already between all the planes at the origin. With no entry axis there is no face
  // to name, so the normal points back along the ray.
  if (tEnter < 0 || enterAxis < 0) {
    hit = {0, -dir, true};
    return true;
  }
  if (tEnter > maxDistance) return false;
  hit = {tEnter, s.axis[enterAxis] * enterSign, false};
  return true;
}

// Solves t² + 2bt + c = 0 for the nearer root, which needs a unit `dir`. From 5 away straight at a
// sphere of radius 1, b = -5 and c = 24, so disc = 1 and t = 4.
bool RaySphere(const Shape3D& s, Vec3 origin, Vec3 dir, float maxDistance, RayShapeHit& hit) {
  Vec3 m = origin - s.center;
  float c = Dot(m, m) - s.radius * s.radius;
  if (c <= 0) {
    hit = {0, -dir, true};
    return true;
  }
  float b = Dot(m, dir);
  if (b > 0) return false;  // outside and pointing away
  float disc = b * b - c;
  if (disc < 0) return false;
  float t = -b - std::sqrt(disc);
  if (t > maxDistance) return false;
  Vec3 p = origin + dir * t;
  hit = {t, (p - s.center).Normalized(), false};
  return true;
}

Vec3 ClosestPointInBox(const Shape3D& box, Vec3 p) {
  Vec3 l = ToLocal(box, p);
  Vec3 c{Clamp(l.x, -box.half.x, box.half.x), Clamp(l.y, -box.half.y, box.half.y),
         Clamp(l.z, -box.half.z, box.half.z)};
  return box.center + box.axis[0] * c.x + box.axis[1] * c.y + box.axis[2] * c.z;
}

// A sphere centre inside the box is its own closest point, so d is zero and the two overlap.
bool SphereBox(const Shape3D& sphere, const Shape3D& box) {
  Vec3 d = ClosestPointInBox(box, sphere.center) - sphere.center;
  return Dot(d, d) <= sphere.radius * sphere.radius;
}

// Separating axes: the three face normals of each box and the nine edge cross products.
bool BoxBox(const Shape3D& a, const Shape3D& b) {
  constexpr float kSlack = 1e-6f;  // keeps near-parallel edge axes from inventing a separation
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // b's axes expressed in a's, so the tests below can run entirely in a's frame.
      r[i][j] = Dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::fabs(r[i][j]) + kSlack;
    }
  Vec3 dw = b.center - a.center;
  float t[3] = {Dot(dw, a.axis[0]), Dot(dw, a.axis[1]), Dot(dw, a.axis[2])};
  float ha[3] = {a.half.x, a.half.y, a.half.z}, hb[3] = {b.half.x, b.half.y, b.half.z};
  for (int i = 0; i < 3; ++i) {
    // How far b reaches along a's axis i; a itself reaches ha[i]. A centre distance beyond the sum
    // is a gap.
    float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::fabs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The axis here is a's edge i crossed with b's edge j. It is not normalised: both sides of
      // the comparison scale with its length.
      float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      float tij = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(tij) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

// Points on the surface count as inside.
bool Shape3D::Contains(Vec3 p) const {
  if (kind == Kind::Sphere) return Dot(p - center, p - center) <= radius * radius;
  Vec3 l = ToLocal(*this, p);
  return std::fabs(l.x) <= half.x && std::fabs(l.y) <= half.y && std::fabs(l.z) <= half.z;
}

bool IntersectRay(const Shape3D& s, Vec3 origin, Vec3 direction, float maxDistance,
                  RayShapeHit& hit) {
  return s.kind == Shape3D::Kind::Box ? RayBox(s, origin, direction, maxDistance, hit)
                                      : RaySphere(s, origin, direction, maxDistance, hit);
}

bool Overlap(const Shape3D& a, const Shape3D& b) {
  using K = Shape3D::Kind;
  if (a.kind == K::Sphere && b.kind == K::Sphere) {
    float r = a.radius + b.radius;
    return Dot(a.center - b.center, a.center - b.center) <= r * r;
  }
  if (a.kind == K::Sphere) return SphereBox(a, b);
  if (b.kind == K::Sphere) return SphereBox(b, a);
  return BoxBox(a, b);
}

}  // namespace eng
