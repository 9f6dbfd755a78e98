/*
 * Answers ray, circle and point queries through Box2D callbacks. Each query first flushes waiting
 * collider changes, then filters fixtures by trigger flag and layer mask, using the slot index in
 * the fixture's user data to find the collider. Raycast builds on RaycastSegment and OverlapCircle
 * on OverlapCircleAll.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

// Box2D needs a finite end point, so longer and infinite rays are cut to this length.
constexpr float kMaxRayLength = 1e5f;

}  // namespace

bool PhysicsWorld2D::RaycastSegment(Vec2 from, Vec2 to, int layerMask, bool hitTriggers,
                                    RayHit2D& out) {
  Impl& im = *impl_;
  im.Flush();
  // Box2D does not accept a ray of zero length. On this return `out` is left untouched.
  if ((to - from).Length() < 1e-6f) return false;
  struct Ray : b2RayCastCallback {
    Impl* impl;
    uint32_t mask;
    bool triggers;
    RayHit2D* out;
    bool hit = false;
    // Box2D reports fixtures in no set order. Returning -1 ignores one and goes on; returning the
    // fraction shortens the ray to this hit, so a later report can just be nearer and the last one
    // written is the closest.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
      if (f->IsSensor() && !triggers) return -1;
      Collider2D* c = impl->slots[f->GetUserData().pointer].collider;
      if (!c || !(mask & (1u << LayerOf(*c)))) return -1;
      hit = true;
      out->collider = c;
      out->point = V(point);
      out->normal = V(normal);
      out->fraction = fraction;
      return fraction;
    }
  } ray;
  ray.impl = &im;
  ray.mask = uint32_t(layerMask);
  ray.triggers = hitTriggers;
  ray.out = &out;
  im.b2.RayCast(&ray, B(from), B(to));
  return ray.hit;
}

RaycastHit2D PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                     bool hitTriggers) {
  RaycastHit2D result;
  Vec2 dir = direction.Normalized();
  // A unit vector has length 1, so the half separates a usable direction from a zero one. The
  // negated comparison turns away a NaN distance too.
  if (dir.Length() < 0.5f || !(distance > 0)) return result;
  float reach = std::min(distance, kMaxRayLength);
  RayHit2D hit;
  if (!RaycastSegment(origin, origin + dir * reach, layerMask, hitTriggers, hit)) return result;
  result.collider = hit.collider;
  result.point = hit.point;
  result.normal = hit.normal;
  result.distance = reach * hit.fraction;
  result.fraction = std::isfinite(distance) ? hit.fraction : 0.f;
  // The hit's fraction is of the shortened ray and is converted back: distance 200000 is cut to
  // 100000, so a hit at 0.5 lies at 50000 and reports 0.25. An infinite distance reports 0.
  if (std::isfinite(distance) && distance > reach) result.fraction = result.distance / distance;
  return result;
}

void PhysicsWorld2D::OverlapCircleAll(Vec2 center, float radius, int layerMask, bool hitTriggers,
                                      std::vector<Collider2D*>& out) {
  Impl& im = *impl_;
  im.Flush();
  out.clear();
  b2CircleShape circle;
  circle.m_p = B(center);
  circle.m_radius = std::max(radius, 0.f);
  // The circle's centre is already in world coordinates, so its own transform must add nothing.
  b2Transform identity;
  identity.SetIdentity();
  struct Query : b2QueryCallback {
    Impl* impl;
    const b2CircleShape* circle;
    const b2Transform* identity;
    uint32_t mask;
    bool triggers;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
      if (f->IsSensor() && !triggers) return true;
      Collider2D* c = impl->slots[f->GetUserData().pointer].collider;
      if (!c || !(mask & (1u << LayerOf(*c)))) return true;
      // A collider made of several fixtures is listed once.
      if (std::find(out->begin(), out->end(), c) != out->end()) return true;
      for (int j = 0; j < f->GetShape()->GetChildCount(); ++j)
        if (b2TestOverlap(circle, 0, f->GetShape(), j, *identity, f->GetBody()->GetTransform())) {
          out->push_back(c);
          break;
        }
      // True keeps the query going, so every overlapping collider can be gathered.
      return true;
    }
  } q;
  q.impl = &im;
  q.circle = &circle;
  q.identity = &identity;
  q.mask = uint32_t(layerMask);
  q.triggers = hitTriggers;
  q.out = &out;
  b2AABB box;
  box.lowerBound = B(center - Vec2(radius, radius));
  box.upperBound = B(center + Vec2(radius, radius));
  // The box search just finds candidates; the overlap test in the callback decides.
  im.b2.QueryAABB(&q, box);
}

// Gives the first collider the search met, which need not be the nearest to the centre.
Collider2D* PhysicsWorld2D::OverlapCircle(Vec2 center, float radius, int layerMask,
                                          bool hitTriggers) {
  std::vector<Collider2D*> all;
  OverlapCircleAll(center, radius, layerMask, hitTriggers, all);
  return all.empty() ? nullptr : all.front();
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vec2 point, int layerMask, bool hitTriggers) {
  Impl& im = *impl_;
  im.Flush();
  struct Query : b2QueryCallback {
    Impl* impl;
    b2Vec2 p;
    uint32_t mask;
    bool triggers;
    Collider2D* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (f->IsSensor() && !triggers) return true;
      Collider2D* c = impl->slots[f->GetUserData().pointer].collider;
      if (!c || !(mask & (1u << LayerOf(*c)))) return true;
      if (!f->TestPoint(p)) return true;
      found = c;
      // False ends the query at the first match; when colliders overlap at the point, which one is
      // found depends on Box2D's search order.
      return false;
    }
  } q;
  q.impl = &im;
  q.p = B(point);
  q.mask = uint32_t(layerMask);
  q.triggers = hitTriggers;
  b2AABB box;
  // A tiny box around the point is enough to find candidates, and TestPoint then checks the exact
  // point.
  box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
  im.b2.QueryAABB(&q, box);
  return q.found;
}

}  // namespace eng
