#pragma once

#include "engine/core/Component.h"

// A development aid for looking at the reward popups in turn, as a player meets them: the
// new-character reveal, the coin claim popup after a delayed rating reward, the daily reward
// popup and the watch-video upgrade popup, each a few seconds after the one before.
class RewardsShowcase : public eng::Component {
 public:
  static constexpr float kStage = 5.f;

  void ShowReveal();
  void ShowClaim();
  void ShowDaily();
  void ShowUpgrade();

 protected:
  void Started() override;
};
