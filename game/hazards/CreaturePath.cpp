/*
 * Helpers that read a waypoint group's positions and speed, move an object along a straight line
 * and switch its colliders off.
 */
#include "game/hazards/CreaturePath.h"

#include "engine/physics/Collider2D.h"
#include "game/hazards/HeroLink.h"

namespace hazards {

std::vector<eng::Vec3> WaypointsOf(const eng::Object& group) {
  std::vector<eng::Vec3> out;
  if (!group.activeInHierarchy()) return out;
  for (const auto& child : group.children())
    if (child->activeSelf()) out.push_back(child->position());
  return out;
}

float SpeedOf(const eng::Object& group, float fallback) {
  if (!Link().groupSpeed) return fallback;
  // A negative answer means no speed was given; zero is kept as a real speed.
  float s = Link().groupSpeed(group);
  return s < 0 ? fallback : s;
}

void SwimTowards(eng::Object& object, eng::Vec3 target, float step) {
  eng::Vec3 here = object.position();
  eng::Vec3 d = target - here;
  float dist = d.Length();
  // Lands exactly on the target and avoids dividing by a zero distance. Otherwise, 3 units away
  // with a step of 0.5, it covers a sixth of the way.
  if (dist <= step || dist <= 0) {
    object.SetPosition(target);
    return;
  }
  object.SetPosition(here + d * (step / dist));
}

void DisableColliders(eng::Object& object, bool firstOnly) {
  for (auto* c : object.GetComponents<eng::Collider2D>()) {
    c->SetEnabled(false);
    if (firstOnly) return;
  }
}

}  // namespace hazards
