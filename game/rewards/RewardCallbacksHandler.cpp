/*
 * Pays coin rewards into the wallet, refreshes the coin label and, for most reward types, opens
 * the claim popup. It fills two slots of AdManager::Parts when created and empties them when
 * destroyed, which is how the session manager's rewards arrive here.
 */
#include "game/rewards/RewardCallbacksHandler.h"

#include "engine/core/FieldTypes.h"
#include "game/core/StoreManager.h"
#include "game/core/UpdateMyCoins.h"
#include "game/rewards/CoinsClaimPopHandler.h"

PE_COMPONENT(RewardCallbacksHandler, eng::Component) {
  t.Method("VideoRewardCallback", &RewardCallbacksHandler::VideoRewardCallback);
}

void RewardCallbacksHandler::Created() {
  instance = this;
  AdManager::Parts.AddCoins = [this](int coins, AdManager::RewardDescType desc, AdManager::RewardType type) {
    AddCoins(coins, desc, type);
  };
  AdManager::Parts.VideoRewardCallback = [this](bool isRewarded) { VideoRewardCallback(isRewarded); };
}

void RewardCallbacksHandler::Destroyed() {
  // Only the current instance empties the slots; an older one destroyed late would otherwise cut
  // off its successor.
  if (instance.get() != this) return;
  AdManager::Parts.AddCoins = nullptr;
  AdManager::Parts.VideoRewardCallback = nullptr;
}

void RewardCallbacksHandler::AddCoins(int coins, AdManager::RewardDescType rewardDescType,
                                      AdManager::RewardType rewardType) {
  StoreManager::ADDCOINS(coins);
  if (UpdateMyCoins* label = UpdateMyCoins::Obj.get()) label->UpdateCoins();
  if (rewardType == AdManager::RewardType::WelcomeGift || rewardType == AdManager::RewardType::WatchVideoAgain)
    return;
  if (CoinsClaimPopHandler* popup = CoinsClaimPopHandler::instance.get()) popup->Open(coins, rewardDescType);
}

void RewardCallbacksHandler::VideoRewardCallback(bool isRewarded) {
  if (!isRewarded) return;
  AdManager* ads = AdManager::instance.get();
  if (!ads || ads->VideoRewardType != AdManager::RewardType::Coins) return;
  // The amount is the one ShowRewardVideo stored when the video was asked for, not something the
  // video's result carries.
  AddCoins(ads->VideoRewardCoins, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::Coins);
}
