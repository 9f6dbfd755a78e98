#include "game/engagement/CoinReward.h"

#include "game/core/StoreManager.h"
#include "game/rewards/RewardCallbacksHandler.h"

void GrantCoinReward(int coins, AdManager::RewardDescType desc, AdManager::RewardType type) {
  if (coins <= 0) return;
  if (RewardCallbacksHandler* rewards = RewardCallbacksHandler::instance.get())
    rewards->AddCoins(coins, desc, type);
  else
    StoreManager::ADDCOINS(coins);
}
