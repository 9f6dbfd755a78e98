#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The level's overlay and the hub between the hero and the end pages.
class IngameUIhandler : public eng::Component {
 public:
  static inline eng::Handle<IngameUIhandler> _instance;
  static IngameUIhandler* Instance() { return _instance.get(); }

  // The hero reached the exit: the win sequence.
  void ShowLevelCompletePage();
  // Reached by the delayed call of that name, 2 s after a death.
  void ShowLevelFailPage();

 protected:
  void Created() override;
};
