#pragma once

#include "engine/core/Component.h"
#include "game/session/AdManager.h"

// A button for one of the maker's pages: when it starts, its press runs that page's action of
// the session manager with `RewardCoins`.
class SocialRewardButton : public eng::Component {
 public:
  int RewardCoins = 0;
  void BuyClicked();

 protected:
  void Started() override;
  virtual void Run(AdManager& ads) = 0;

 private:
  bool bound_ = false;
};
