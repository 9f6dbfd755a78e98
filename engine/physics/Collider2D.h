#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class PhysicsWorld2D;
class Rigidbody2D;

// A 2D shape in the physics world. It belongs to the nearest Rigidbody2D up the tree (its own
// object's first), or to a static body of its own. Sizes are in the object's local units: the
// object's world scale applies. A disabled collider, or one whose object leaves the active
// hierarchy, leaves the world and sends the exits of everything it was touching.
//
// The fields are what content files set; at run time change them through the setters.
class Collider2D : public Component {
 public:
  Vec2 offset;
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0.f;
  float density = 1.f;

  void SetOffset(Vec2 o);
  void SetTrigger(bool on);
  void SetFriction(float f);
  void SetBounciness(float b);
  void SetDensity(float d);

  // The body this collider belongs to, or nullptr when it is static on its own or out of the world.
  Rigidbody2D* attachedRigidbody() const;
  // In the physics world now.
  bool inWorld() const;
  bool OverlapPoint(Vec2 worldPoint) const;

  // One convex piece of the shape in the collider's local space (offset included, before scale).
  struct Piece {
    enum Kind { Circle, Polygon, Segment } kind = Polygon;
    std::vector<Vec2> points;  // polygon corners, or the segment's two ends
    Vec2 center;               // circles
    float radius = 0;
  };
  // The convex pieces this shape is made of; empty when the shape is unusable.
  virtual void BuildPieces(Vec2 scale, std::vector<Piece>& out) const = 0;

  // Rebuilds the shape after a change of its geometry fields.
  void Refresh();

 protected:
  void Enabled() override;
  void Disabled() override;
  void Destroyed() override;

 private:
  friend class PhysicsWorld2D;
  PhysicsWorld2D* physics_ = nullptr;
  uint32_t id_ = 0;  // slot in the physics world; 0 before the first time it is enabled
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  void SetSize(Vec2 s);
  void BuildPieces(Vec2 scale, std::vector<Piece>& out) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  void SetRadius(float r);
  void BuildPieces(Vec2 scale, std::vector<Piece>& out) const override;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// Two half circles joined by a box; `size` is the whole width and height.
class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size{0.5f, 1.f};
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
  void SetSize(Vec2 s);
  void SetDirection(CapsuleDirection2D d);
  void BuildPieces(Vec2 scale, std::vector<Piece>& out) const override;
};

// A closed outline, convex or not (split into convex pieces).
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  void SetPoints(std::vector<Vec2> p);
  void BuildPieces(Vec2 scale, std::vector<Piece>& out) const override;
};

// An open chain of segments, solid from both sides.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, 0.f}, {0.5f, 0.f}};
  void SetPoints(std::vector<Vec2> p);
  void BuildPieces(Vec2 scale, std::vector<Piece>& out) const override;
};

}  // namespace eng
