#pragma once

#include "engine/core/Component.h"

// The fail page of the menu-template page set, opened by its page manager.
class LevelFailPage : public eng::Component {
 public:
  void Open();
  // Loads the running scene again.
  void Retry();
  void Close();
};
