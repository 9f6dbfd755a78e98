/*
 * Builds a path from the group's children each time it is asked, so moving a child or switching it
 * off changes the next result but not the lists already handed out.
 */
#include "game/level/Checkpoint.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(Checkpoint, eng::Component) {
  t.Field("Assignspeedtoplayer", &Checkpoint::Assignspeedtoplayer);
  t.Field("CameraXoffsetvalue", &Checkpoint::CameraXoffsetvalue);
  t.Field("Cameraorthographicvalue", &Checkpoint::Cameraorthographicvalue);
  t.Field("Yvalue", &Checkpoint::Yvalue);
}

std::vector<eng::Vec3> Checkpoint::Waypoints() const {
  std::vector<eng::Vec3> points;
  for (const auto& child : object().children())
    if (child->activeInHierarchy()) points.push_back(child->position());
  return points;
}
