/*
 * Credits positive amounts to the wallet; zero or less changes nothing.
 */
#include "game/engagement/CoinReward.h"

#include "game/core/StoreManager.h"

void GrantCoinReward(int coins, AdManager::RewardDescType /*desc*/, AdManager::RewardType /*type*/) {
  if (coins > 0) StoreManager::ADDCOINS(coins);
}
