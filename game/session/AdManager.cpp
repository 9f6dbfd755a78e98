#include "game/session/AdManager.h"

#include <utility>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

PE_COMPONENT(AdManager, eng::Component) {}

void AdManager::Created() { instance = this; }

void AdManager::RunActions(int CurrentPage, int LvlNo, int /*score*/) {
  eng::Log("page event " + std::to_string(CurrentPage) + " at level " + std::to_string(LvlNo));
}

void AdManager::CheckUpgradeUnlockPopup(int /*LvlNo*/, UpgradeUnlockCallback callback) {
  if (callback) callback();
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  // A request that never got its answer is replaced, not answered.
  RewardSuccessEvent = std::move(SuccessCallback);
  if (!ShowReadyVideo()) ShowToast(kVideoNotReady);
}

void AdManager::ShowRewardVideoFor(eng::Component& page, RewardVideoCallback then) {
  AdManager* ads = instance.get();
  if (!ads) return;
  eng::Handle<eng::Component> alive(&page);
  ads->ShowRewardVideoWithCallback([alive, then = std::move(then)](bool rewarded) {
    if (alive) then(rewarded);
  });
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  RewardVideoCallback callback = std::move(RewardSuccessEvent);
  RewardSuccessEvent = nullptr;
  if (callback) callback(isRewarded);
}

bool AdManager::ShowReadyVideo() { return false; }

void AdManager::ShowToast(const std::string& msg) { eng::services().toast->ShowToast(msg); }
