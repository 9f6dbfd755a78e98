/*
 * Turns collider fields into convex pieces and keeps the physics world informed as colliders are
 * enabled, changed and destroyed. Enabling hands the collider to the world's impl, where id_ then
 * names its slot; while physics_ is null or id_ is zero, the setters just store their value. Most
 * setters write the field first and then call Refresh, which has the slot rebuilt. Each shape's
 * BuildPieces applies offset and scale itself and appends its pieces to the list it is given.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise. With o
// (0,0), a (1,0) and b (0,1) it gives 1; swapping a and b gives -1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects a counter-clockwise outline, where a right turn marks a dent. The small negative
// tolerance lets corners on a straight edge pass.
bool IsConvex(const std::vector<Vec2>& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-9f) return false;
  return true;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a corner touching an
// ear's border blocks that cut.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Splits a counter-clockwise simple outline into triangles (ear clipping).
void Triangulate(std::vector<Vec2> p, std::vector<Collider2D::Piece>& out) {
  // Each pass removes one corner or leaves the loop, so n - 3 cuts are enough; this bound (33 for
  // five corners) is a backstop.
  size_t guard = p.size() * p.size() + 8;
  while (p.size() > 3 && guard-- > 0) {
    size_t n = p.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      if (Cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t k = 0; k < n && empty; ++k) {
        // The ear's own corners lie on its border and would count as inside, so they are left out
        // of the test.
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        if (InTriangle(p[k], a, b, c)) empty = false;
      }
      if (!empty) continue;
      Collider2D::Piece t;
      t.kind = Collider2D::Piece::Polygon;
      t.points = {a, b, c};
      out.push_back(std::move(t));
      // Dropping the tip makes a and c neighbours. That can change which corners are ears, so the
      // scan starts again on the smaller outline.
      p.erase(p.begin() + long(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // a self-crossing outline: keep what could be cut
  }
  if (p.size() == 3) {
    Collider2D::Piece t;
    t.kind = Collider2D::Piece::Polygon;
    t.points = p;
    out.push_back(std::move(t));
  }
}

}  // namespace

void Collider2D::Enabled() {
  physics_ = PhysicsWorld2D::Of(world());
  if (physics_) physics_->impl().ColliderEnabled(*this);
}

// id_ is kept, so the collider still has its slot when it is enabled again; Destroyed is what
// gives the slot up.
void Collider2D::Disabled() {
  if (physics_ && id_) physics_->impl().ColliderLeaves(id_);
}

void Collider2D::Destroyed() {
  if (physics_ && id_) physics_->impl().Release(id_);
  id_ = 0;
}

// A slot without a body has no built shape to replace, so a changed field simply stays in the
// collider.
void Collider2D::Refresh() {
  if (!physics_ || !id_) return;
  auto& im = physics_->impl();
  if (im.slots[id_].body) im.Rebuild(id_);
}

void Collider2D::SetOffset(Vec2 o) {
  offset = o;
  Refresh();
}

// ColliderLeaves has to run while isTrigger still holds the old value, so the contacts end as the
// kind they began. The active state is tested again afterwards, because exit handlers may have
// switched the collider off.
void Collider2D::SetTrigger(bool on) {
  if (isTrigger == on) return;
  if (!physics_ || !id_ || !IsActiveAndEnabled()) {
    isTrigger = on;
    return;
  }
  // Its contacts change kind: the old ones end now, the new ones begin at the next step.
  auto& im = physics_->impl();
  im.ColliderLeaves(id_);
  isTrigger = on;
  if (IsActiveAndEnabled()) im.MarkPending(id_);
}

void Collider2D::SetFriction(float f) {
  friction = f;
  Refresh();
}

void Collider2D::SetBounciness(float b) {
  bounciness = b;
  Refresh();
}

void Collider2D::SetDensity(float d) {
  density = d;
  Refresh();
}

// Flush applies waiting changes first, so the slot is current. A body made just for this collider
// (ownBody) has no Rigidbody2D to report.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (!physics_ || !id_) return nullptr;
  auto& im = physics_->impl();
  im.Flush();
  const auto& s = im.slots[id_];
  return s.body && !s.ownBody ? s.body->rb : nullptr;
}

bool Collider2D::inWorld() const {
  if (!physics_ || !id_) return false;
  auto& im = physics_->impl();
  im.Flush();
  const auto& s = im.slots[id_];
  return s.body && !s.fixtures.empty() && s.body->body->IsEnabled();
}

// inWorld has already flushed, so the fixture list read here is up to date.
bool Collider2D::OverlapPoint(Vec2 p) const {
  if (!inWorld()) return false;
  for (b2Fixture* f : physics_->impl().slots[id_].fixtures)
    if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
  return false;
}

void BoxCollider2D::SetSize(Vec2 s) {
  size = s;
  Refresh();
}

// The half extents lose their sign but the offset keeps it: size (2,1) at scale (-1,3) gives half
// extents (1,1.5), and offset (0.5,0) moves to (-0.5,0).
void BoxCollider2D::BuildPieces(Vec2 scale, std::vector<Piece>& out) const {
  Vec2 h{std::fabs(size.x * scale.x) * .5f, std::fabs(size.y * scale.y) * .5f};
  Vec2 c = Mul(offset, scale);
  Piece p;
  p.kind = Piece::Polygon;
  p.points = {c + Vec2(-h.x, -h.y), c + Vec2(h.x, -h.y), c + Vec2(h.x, h.y), c + Vec2(-h.x, h.y)};
  out.push_back(std::move(p));
}

void CircleCollider2D::SetRadius(float r) {
  radius = r;
  Refresh();
}

// A circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 at scale (2,3)
// becomes 1.5.
void CircleCollider2D::BuildPieces(Vec2 scale, std::vector<Piece>& out) const {
  Piece p;
  p.kind = Piece::Circle;
  p.center = Mul(offset, scale);
  p.radius = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  out.push_back(std::move(p));
}

void CapsuleCollider2D::SetSize(Vec2 s) {
  size = s;
  Refresh();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D d) {
  direction = d;
  Refresh();
}

// A vertical capsule of size (0.5,1) at scale 1 has r 0.25 and half 0.25: circles at 0.25 above
// and below the centre, joined by a 0.5 by 0.5 box.
void CapsuleCollider2D::BuildPieces(Vec2 scale, std::vector<Piece>& out) const {
  float w = std::fabs(size.x * scale.x), h = std::fabs(size.y * scale.y);
  Vec2 c = Mul(offset, scale);
  bool vertical = direction == CapsuleDirection2D::Vertical;
  float across = vertical ? w : h, along = vertical ? h : w;
  float r = across * .5f;
  float half = along * .5f - r;  // from the middle to each end circle's centre
  Vec2 axis = vertical ? Vec2(0, 1) : Vec2(1, 0);
  Vec2 side = vertical ? Vec2(1, 0) : Vec2(0, 1);
  Piece end;
  end.kind = Piece::Circle;
  end.radius = r;
  // A vertical capsule 2 wide and 1 high gives r 1 and half -0.5, so it becomes one circle of
  // radius 1, taller than the size asked for.
  if (half <= 1e-4f) {  // no longer than it is wide: a circle
    end.center = c;
    out.push_back(end);
    return;
  }
  end.center = c + axis * half;
  out.push_back(end);
  end.center = c - axis * half;
  out.push_back(end);
  Piece mid;
  mid.kind = Piece::Polygon;
  mid.points = {c - axis * half - side * r, c - axis * half + side * r, c + axis * half + side * r,
                c + axis * half - side * r};
  out.push_back(std::move(mid));
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> p) {
  points = std::move(p);
  Refresh();
}

void PolygonCollider2D::BuildPieces(Vec2 scale, std::vector<Piece>& out) const {
  std::vector<Vec2> p;
  p.reserve(points.size());
  for (Vec2 v : points) {
    Vec2 s = Mul(v + offset, scale);
    // Points are compared after scaling, so a small scale can merge corners that are distinct in
    // the field.
    if (p.empty() || Distance(p.back(), s) > 1e-4f) p.push_back(s);
  }
  while (p.size() > 1 && Distance(p.front(), p.back()) <= 1e-4f) p.pop_back();
  if (p.size() < 3) return;
  // A negative scale on one axis mirrors the outline and flips its winding, while IsConvex and
  // Triangulate both rely on counter-clockwise order.
  if (physics_detail::SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  // Eight corners is Box2D's default limit for one polygon; a larger outline is cut into triangles
  // even when convex.
  if (p.size() <= 8 && IsConvex(p)) {
    Piece piece;
    piece.kind = Piece::Polygon;
    piece.points = std::move(p);
    out.push_back(std::move(piece));
    return;
  }
  Triangulate(std::move(p), out);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> p) {
  points = std::move(p);
  Refresh();
}

// n points give n - 1 segments, and fewer than two give none. Comparing i + 1 avoids the unsigned
// wrap that size() - 1 would have on an empty list.
void EdgeCollider2D::BuildPieces(Vec2 scale, std::vector<Piece>& out) const {
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Piece seg;
    seg.kind = Piece::Segment;
    seg.points = {Mul(points[i] + offset, scale), Mul(points[i + 1] + offset, scale)};
    out.push_back(std::move(seg));
  }
}

PE_COMPONENT(Collider2D, eng::Component) {
  t.Field("offset", &Collider2D::offset);
  t.Field("isTrigger", &Collider2D::isTrigger);
  t.Field("friction", &Collider2D::friction);
  t.Field("bounciness", &Collider2D::bounciness);
  t.Field("density", &Collider2D::density);
}
PE_COMPONENT(BoxCollider2D, eng::Collider2D) { t.Field("size", &BoxCollider2D::size); }
PE_COMPONENT(CircleCollider2D, eng::Collider2D) { t.Field("radius", &CircleCollider2D::radius); }
PE_COMPONENT(CapsuleCollider2D, eng::Collider2D) {
  t.Field("size", &CapsuleCollider2D::size);
  t.Field("direction", &CapsuleCollider2D::direction);
}
PE_COMPONENT(PolygonCollider2D, eng::Collider2D) { t.Field("points", &PolygonCollider2D::points); }
PE_COMPONENT(EdgeCollider2D, eng::Collider2D) { t.Field("points", &EdgeCollider2D::points); }

// Shoelace sum, positive for a counter-clockwise outline: the unit square adds up to 2 and returns
// 1. An empty list returns 0.
float physics_detail::SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

}  // namespace eng
