/*
 * Loads, shows and settles the reward videos of network 4. A load puts the new video's id in
 * rewardedVideoAd; a show copies it to shown_ and raises IsRewardVideoRequested on AllAdsHandler,
 * which holds back further shows. The network's events arrive in OnEvent, which compares their id
 * with those two to tell news of a load from news of the screen. The close or failure of the shown
 * video lowers the shared flag and clears the ids through Forget.
 */
#include "game/session/FacebookAdHandler.h"

#include <utility>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/session/AdManager.h"
#include "game/session/AllAdsHandler.h"

PE_COMPONENT(FacebookAdHandler, eng::Component) {}

namespace {

const char* kFacebookMarker = "FB_Reward";

}  // namespace

void FacebookAdHandler::Created() {
  instance = this;
  IsRewardLoaded = false;
}

// After a show both ids name the same video until the next load, so the second test keeps it from
// being disposed of twice.
void FacebookAdHandler::Destroyed() {
  if (!network_) return;
  if (rewardedVideoAd) network_->Dispose(rewardedVideoAd);
  if (shown_ && shown_ != rewardedVideoAd) network_->Dispose(shown_);
}

void FacebookAdHandler::Subscribe() {
  if (network_) return;
  network_ = eng::AdNetwork(4);
  // The listener stays with the network, so it holds a handle and drops events once this component
  // is gone.
  eng::Handle<FacebookAdHandler> self(this);
  network_->SetListener([self](const eng::AdEvent& e) {
    if (self) self->OnEvent(e);
  });
}

void FacebookAdHandler::InitAdTypes() {
  Subscribe();
  network_->Initialize({});
}

// Does nothing while a video is ready. A load during a show spares the video on screen, whose
// reward and close events are still to come.
void FacebookAdHandler::LoadFBRewardedVideo() {
  if (IsRewardLoaded) return;
  Subscribe();
  // A video still on its way from an earlier load is dropped: only the newest one is shown, so
  // only its answer may say that a video is ready.
  if (rewardedVideoAd && rewardedVideoAd != shown_) network_->Dispose(rewardedVideoAd);
  std::string placement = AllAdsHandler::instance ? AllAdsHandler::instance->FBRewardedID : std::string();
  rewardedVideoAd = network_->Load(placement, {});
}

void FacebookAdHandler::ShowFBRewardBasedVideo() {
  AllAdsHandler* all = AllAdsHandler::instance.get();
  if (all && all->IsRewardVideoRequested) return;
  if (IsRewardLoaded && network_) {
    if (all) all->IsRewardVideoRequested = true;
    shown_ = rewardedVideoAd;
    shownRewarded_ = false;
    network_->Show(all ? all->FBRewardedID : std::string());
    IsRewardLoaded = false;
    if (!eng::prefs().HasKey(kFacebookMarker)) eng::prefs().SetInt(kFacebookMarker, 1);
  } else if (all) {
    all->ShowOtherRewardedAd();
  } else {
    AdManager::ShowToast(AdManager::kVideoNotReadyShort);
  }
}

void FacebookAdHandler::OnEvent(const eng::AdEvent& e) {
  bool current = e.video == rewardedVideoAd;
  bool onScreen = shown_ != 0 && e.video == shown_;
  switch (e.kind) {
    case eng::AdEventKind::Loaded:
      // The video on screen can still be the current one; it has been used up and must not count
      // as ready again.
      if (current && shown_ != rewardedVideoAd) IsRewardLoaded = true;
      break;
    case eng::AdEventKind::LoadFailed:
      if (current) eng::LogWarning("reward videos: network 4 could not load a video: " + e.message);
      break;
    case eng::AdEventKind::Rewarded:
      if (onScreen) shownRewarded_ = true;
      break;
    // The network says closed after every shown video, also one closed early; only a video that
    // played to its end pays.
    case eng::AdEventKind::Closed:
      if (!onScreen) break;
      if (AllAdsHandler* all = AllAdsHandler::instance.get()) all->IsRewardVideoRequested = false;
      Forget(e.video);
      // The shared flag and the ids are cleared before this call, so a load or show started from
      // it is not held back by the finished video.
      if (AdManager* ads = AdManager::instance.get()) ads->VideoWatchedSuccessfully(std::exchange(shownRewarded_, false));
      break;
    case eng::AdEventKind::ShowFailed:
      if (!onScreen) break;
      if (AllAdsHandler* all = AllAdsHandler::instance.get()) all->IsRewardVideoRequested = false;
      Forget(e.video);
      AdManager::ShowToast(AdManager::kVideoNotReadyShort);
      break;
    default:
      break;
  }
}

void FacebookAdHandler::Forget(int video) {
  if (network_) network_->Dispose(video);
  // A load made during the show has put a newer id here, which stays: with 5 on screen and 6
  // loaded, closing 5 leaves 6.
  if (rewardedVideoAd == video) rewardedVideoAd = 0;
  shown_ = 0;
}
