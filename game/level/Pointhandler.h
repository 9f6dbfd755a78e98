#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Checkpoint;

// The level's checkpoints, numbered by their place in the list, and the count of walks started.
class Pointhandler : public eng::Component {
 public:
  static inline eng::Handle<Pointhandler> Obj;
  std::vector<eng::Handle<Checkpoint>> Allpoints;
  int Currentindexvalue = 0;

  // 0 when the level has no registry.
  static int GetCurrentindexvalue();

 protected:
  void Created() override;
};
