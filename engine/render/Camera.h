#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// An orthographic camera looking at the x-y plane. `orthographicSize` is half the visible height
// in world units: the level camera shows 20 units at size 10.
class Camera : public Component {
 public:
  float orthographicSize = 10.f;
  float depth = 0.f;            // cameras draw in increasing depth
  Color backgroundColor{0.1f, 0.08f, 0.2f, 1};
  bool clearColor = true;       // false: draws over the cameras before it
  int cullingMask = -1;         // layers drawn
  Vec2 viewportOrigin{0, 0};    // the part of the screen drawn into, 0..1
  Vec2 viewportSize{1, 1};

  // The active camera of the object tagged "MainCamera", or nullptr.
  static Camera* main();

  float aspect() const;
  // Half the view in world units: `orthographicSize` high and as wide as the screen's shape makes
  // it, except on a screen taller than the 9:16 reference, which keeps the reference's width and
  // shows more above and below.
  Vec2 HalfExtents() const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;  // z of the result: the camera's plane + screen.z
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;

 protected:
  // Kept in the world's list of what draws (Renderers::cameras()).
  void Enabled() override;
  void Disabled() override;
};

}  // namespace eng
