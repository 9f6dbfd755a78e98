#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Collider2D;
class Component;
}  // namespace eng

// What the three creatures share: their waypoint groups, the straight swim towards a point,
// and switching their bodies off when they die.
namespace hazards {

// Closer than this to a waypoint counts as there.
inline constexpr float kWaypointReach = 0.1f;

// The world positions of the active children of `group`, in child order; none when the group
// itself is inactive.
std::vector<eng::Vec3> WaypointsOf(const eng::Object& group);
// The speed the group's Checkpoint gives, or `fallback` when it has none.
float SpeedOf(const eng::Object& group, float fallback);
// Moves `object` towards `target` by at most `step`, never past it.
void SwimTowards(eng::Object& object, eng::Vec3 target, float step);
// Switches off every 2D collider on `object` (the first only when `firstOnly`).
void DisableColliders(eng::Object& object, bool firstOnly = false);

}  // namespace hazards
