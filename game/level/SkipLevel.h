#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// Shown for two seconds after an earned skip, then the next level loads.
class SkipLevel : public eng::Component {
 public:
  static inline eng::Handle<SkipLevel> _instance;
  static SkipLevel* Instance() { return _instance.get(); }
  // The panel that slides in; optional.
  eng::Handle<eng::Object> PopUp;

  static constexpr float kShowSeconds = 2.f;

  void Open();
  void LoadNextLevel();

 protected:
  void Created() override;
};
