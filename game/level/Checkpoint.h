#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A waypoint group: its active children, in child order, are the points of a path. The hero's
// walks and the creatures' paths are both built from these.
class Checkpoint : public eng::Component {
 public:
  float Assignspeedtoplayer = 1;
  float CameraXoffsetvalue = 0;
  float Cameraorthographicvalue = 10;
  float Yvalue = 0;

  // World positions of the counted waypoints; empty while the group itself is inactive.
  std::vector<eng::Vec3> Waypoints() const;
};
