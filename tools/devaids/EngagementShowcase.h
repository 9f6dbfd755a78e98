#pragma once

#include "engine/core/Component.h"

// A development aid for looking at the game's own engagement popups as a player meets them:
// the rate popup (the configuration's store review switched off, as from the settings page's
// rate button), four stars chosen a moment later, then the share popup and the share it starts.
class EngagementShowcase : public eng::Component {
 public:
  static constexpr float kStage = 5.f;

  void ShowRate();
  void ChooseFourStars();
  void ShowShare();
  void Share();

 protected:
  void Started() override;
};
