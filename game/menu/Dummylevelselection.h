#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// A stand-in level chooser: every level button loads the demo scene.
class Dummylevelselection : public eng::Component {
 public:
  static inline const std::string kDemoScene = "Demo";

  eng::Handle<eng::Object> Loadingset;  // shown while the scene loads

  void Gotolevel(int level);

 protected:
  void Started() override;
};
