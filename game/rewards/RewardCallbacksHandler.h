#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/session/AdManager.h"

// The one way engagement rewards reach the wallet: rating, sharing, following, the welcome
// gift and reward videos asked for without a callback. Most of them are thanked for in the coin
// claim popup. Lives on the session manager's object.
class RewardCallbacksHandler : public eng::Component {
 public:
  static inline eng::Handle<RewardCallbacksHandler> instance;

  // Credits `coins`; the welcome gift and the claim popup's own extra video are paid without
  // opening the popup again.
  void AddCoins(int coins, AdManager::RewardDescType rewardDescType, AdManager::RewardType rewardType);
  // A reward video asked for without a callback has ended.
  void VideoRewardCallback(bool isRewarded);

 protected:
  void Created() override;
  void Destroyed() override;
};
