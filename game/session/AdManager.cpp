#include "game/session/AdManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/StoreManager.h"
#include "game/core/UpdateMyCoins.h"
#include "game/rewards/RewardCallbacksHandler.h"
#include "game/session/AllAdsHandler.h"
#include "game/session/FacebookAdHandler.h"

PE_COMPONENT(AdManager, eng::Component) {
  t.Field("RotationVideoAdsList", &AdManager::RotationVideoAdsList);
  t.Field("RewardToWatchAnotherVideo", &AdManager::RewardToWatchAnotherVideo);
  t.Field("Sessionpopupopened", &AdManager::Sessionpopupopened);
  t.Field("IsMenuadloaded", &AdManager::IsMenuadloaded);
  t.Method("UpgradeUnlockPopupCheckDone", &AdManager::UpgradeUnlockPopupCheckDone);
}

void AdManager::Created() { instance = this; }

void AdManager::RunActions(int CurrentPage, int /*LvlNo*/, int /*score*/) {
  if (CurrentPage == Menu || CurrentPage == LvlSelection || CurrentPage == Upgrade || CurrentPage == InGame)
    RequestRewardVideo();
}

void AdManager::CheckUpgradeUnlockPopup(int /*LvlNo*/, UpgradeUnlockCallback callback) {
  UpgradeSuccessEvent = std::move(callback);
  UpgradeUnlockPopupCheckDone();
}

void AdManager::UpgradeUnlockPopupCheckDone() {
  if (!UpgradeSuccessEvent) return;
  // Cleared before the call: the button it continues may load a scene or ask again.
  UpgradeUnlockCallback callback = std::exchange(UpgradeSuccessEvent, nullptr);
  callback();
}

eng::Routine AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
  co_await eng::WaitSeconds{waitTime};
  if (RewardCallbacksHandler* rewards = RewardCallbacksHandler::instance.get())
    rewards->AddCoins(coins, TypeofDesc, RewardType::Coins);
  else
    StoreManager::ADDCOINS(coins);
}

void AdManager::ShowToast(const std::string& msg) { eng::services().toast->ShowToast(msg); }

// Reward videos.

void AdManager::SetInitialAdIndex(bool IsGotXmlData) {
  AdIndexAtVideoRAdsList = -1;
  setNextVideoAdIndex();
  AllAdsHandler* all = AllAdsHandler::instance.get();
  if (all) all->IsEnableTovraReward = std::ranges::count(RotationVideoAdsList, 3) > 0;
  if (RotationVideoAdsList.empty()) eng::LogWarning("reward videos: RotationVideoAdsList is empty, no video can show");
  for (int code : RotationVideoAdsList)
    if (code != 1 && (code < 2 || code > 4))
      eng::LogWarning("reward videos: RotationVideoAdsList has " + std::to_string(code) +
                      ", which names no network (2, 3 or 4); requests at its place show nothing");
  if (!IsGotXmlData) return;
  if (all) all->InitAdTypes();
  RescheduleFirstScene(0.3f);
}

void AdManager::setNextVideoAdIndex() {
  ++AdIndexAtVideoRAdsList;
  if (AdIndexAtVideoRAdsList >= int(RotationVideoAdsList.size())) AdIndexAtVideoRAdsList = 0;
}

void AdManager::RequestRewardVideo() {
  for (int code : RotationVideoAdsList) {
    if (code == 2) {
      AllAdsHandler* all = AllAdsHandler::instance.get();
      if (!all) {
        eng::LogError("reward videos: no AllAdsHandler to load network 2 with");
        return;
      }
      all->RequestAdmobRewardBasedVideo();
    } else if (code == 4) {
      FacebookAdHandler* fb = FacebookAdHandler::instance.get();
      if (!fb) {
        eng::LogError("reward videos: no FacebookAdHandler to load network 4 with");
        return;
      }
      fb->LoadFBRewardedVideo();
    }
  }
}

// A request while a video is on screen is ignored whole: it neither takes over the callback of
// the video on screen nor moves the rotation on.
void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  AllAdsHandler* all = AllAdsHandler::instance.get();
  if (all && all->IsRewardVideoRequested) return;
  RewardSuccessEvent = std::move(SuccessCallback);
  ShowVideoAtRotation();
}

void AdManager::ShowRewardVideo(int coins, RewardType type) {
  AllAdsHandler* all = AllAdsHandler::instance.get();
  if (all && all->IsRewardVideoRequested) return;
  VideoRewardCoins = coins;
  VideoRewardType = type;
  ShowVideoAtRotation();
}

void AdManager::ShowVideoAtRotation() {
  int count = int(RotationVideoAdsList.size());
  if (AdIndexAtVideoRAdsList < 0 || count == 0) return;
  // The configuration may have shortened the list since the index was set.
  if (AdIndexAtVideoRAdsList >= count) AdIndexAtVideoRAdsList = 0;
  int code = RotationVideoAdsList[std::size_t(AdIndexAtVideoRAdsList)];
  AllAdsHandler* all = AllAdsHandler::instance.get();
  FacebookAdHandler* fb = FacebookAdHandler::instance.get();
  if ((code == 2 || code == 3) && !all) {
    ShowToast(code == 2 ? kVideoNotReady : kVideoNotReadyShort);
  } else if (code == 2) {
    all->ShowAdmobRewardBasedVideo();
  } else if (code == 3) {
    all->ShowTovraRewardedVideoAd();
  } else if (code == 4) {
    if (fb)
      fb->ShowFBRewardBasedVideo();
    else if (all)
      all->ShowOtherRewardedAd();
    else
      ShowToast(kVideoNotReadyShort);
  }
  setNextVideoAdIndex();
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  if (!RewardSuccessEvent) {
    PayVideoReward(isRewarded);
    return;
  }
  // Cleared before the call, so the callback may ask for another video.
  RewardVideoCallback callback = std::exchange(RewardSuccessEvent, nullptr);
  callback(isRewarded);
}

// The reward of a request made without a callback: the reward operation's when it is there
// (it thanks the player in the claim popup), else straight into the wallet.
void AdManager::PayVideoReward(bool isRewarded) {
  if (RewardCallbacksHandler* rewards = RewardCallbacksHandler::instance.get()) {
    rewards->VideoRewardCallback(isRewarded);
    return;
  }
  if (!isRewarded || VideoRewardType != RewardType::Coins) return;
  StoreManager::ADDCOINS(VideoRewardCoins);
  if (UpdateMyCoins* label = UpdateMyCoins::Obj.get()) label->UpdateCoins();
}

// Start-up.

void AdManager::RescheduleFirstScene(float delay) {
  if (!type()->FindMethod("LoadFirstScene")) return;
  CancelInvoke("LoadFirstScene");
  Invoke("LoadFirstScene", delay);
}
