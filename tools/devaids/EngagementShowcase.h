#pragma once

#include "engine/core/Component.h"

// A development aid for looking at the engagement popups as a player meets them: the game's
// own rate popup (as with the store review switched off in the configuration, or from the
// settings page's rate button) with four stars chosen a moment later, the share popup and the
// share it starts, and last the store's review dialog with four stars chosen.
class EngagementShowcase : public eng::Component {
 public:
  static constexpr float kStage = 5.f;

  void ShowRate();
  void ChooseFourStars();
  void ShowShare();
  void Share();
  void ShowStoreReview();
  void ChooseFourStoreStars();

 protected:
  void Started() override;
};
