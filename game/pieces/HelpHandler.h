#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

// The hints of the first level; at most one is shown at a time. On any other level the
// manager switches itself off when created, so its hints are never seen.
class HelpHandler : public eng::Component {
 public:
  static inline eng::Handle<HelpHandler> Obj;

  std::vector<eng::Handle<eng::Object>> HelpObj;

  // After `delay` seconds (0: the next frame) hides every hint and shows hint `number` if
  // there is one; the callers use 100 to hide them all. Run it on the caller's component.
  eng::Routine ShowHelp(int number, float delay);

 protected:
  void Created() override;
};
