/*
 * Plays reward videos through ad networks 2 and 3, with the Facebook handler as a further source,
 * and reports each outcome to the session manager. Network events arrive through the listeners set
 * in `Started` and end in `VideoEnded`, which hands true or false to the waiting request. One
 * flag, `IsRewardVideoRequested`, is shared by networks 2 and 3 so that a second show request is
 * ignored while one is pending. Network 2 must load a video before it can be shown, whereas
 * network 3 is simply asked to show and may answer that it failed.
 */
#include "game/session/AllAdsHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/session/AdManager.h"
#include "game/session/FacebookAdHandler.h"

PE_COMPONENT(AllAdsHandler, eng::Component) {
  t.Field("AdmobAdUnitID", &AllAdsHandler::AdmobAdUnitID);
  t.Field("AdmobRewardID", &AllAdsHandler::AdmobRewardID);
  t.Field("TovraGameID", &AllAdsHandler::TovraGameID);
  t.Field("TovraPlacementId", &AllAdsHandler::TovraPlacementId);
  t.Field("FBRewardedID", &AllAdsHandler::FBRewardedID);
}

namespace {

const char* kAdmobMarker = "Admob_Reward";

bool FacebookVideoLoaded() {
  FacebookAdHandler* fb = FacebookAdHandler::instance.get();
  return fb && fb->IsRewardLoaded;
}

void VideoEnded(bool rewarded) {
  if (AdManager* ads = AdManager::instance.get()) ads->VideoWatchedSuccessfully(rewarded);
}

}  // namespace

// Both switches start at off, so network 3 and Facebook are initialised by `InitAdTypes` only if
// something turns them on after this point.
void AllAdsHandler::Created() {
  instance = this;
  IsFBAdsOn = 0;
  IsEnableTovraReward = false;
}

void AllAdsHandler::Started() {
  IsRequestedAdmobRewardBasedVideo = false;
  IsRewardVideoRequested = false;
  AdmobRewardBasedVideo = eng::AdNetwork(2);
  AdmobRewardBasedVideo->Initialize(AdmobAdUnitID);
  // The listeners capture a handle, not `this`: an event that arrives after the component has gone
  // finds the handle empty and is dropped.
  eng::Handle<AllAdsHandler> self(this);
  AdmobRewardBasedVideo->SetListener([self](const eng::AdEvent& e) {
    if (self) self->OnAdmobEvent(e);
  });
  eng::AdNetwork(3)->SetListener([self](const eng::AdEvent& e) {
    if (self) self->OnTovraEvent(e);
  });
}

void AllAdsHandler::OnAdmobEvent(const eng::AdEvent& e) {
  switch (e.kind) {
    case eng::AdEventKind::Loaded: HandleRewardBasedVideoLoaded(); break;
    case eng::AdEventKind::LoadFailed: HandleRewardBasedVideoFailedToLoad(e.message); break;
    case eng::AdEventKind::Opened: HandleRewardBasedVideoOpened(); break;
    case eng::AdEventKind::Started: HandleRewardBasedVideoStarted(); break;
    case eng::AdEventKind::Rewarded: HandleRewardBasedVideoRewarded(e.rewardType, e.rewardAmount); break;
    case eng::AdEventKind::Closed: HandleRewardBasedVideoClosed(); break;
    case eng::AdEventKind::LeftApplication: HandleRewardBasedVideoLeftApplication(); break;
    case eng::AdEventKind::ShowFailed: HandleRewardBasedVideoFailedToShow(e.message); break;
    default: break;
  }
}

// Network 3 answers each show once: closed after its end, closed before it, or not shown.
void AllAdsHandler::OnTovraEvent(const eng::AdEvent& e) {
  if (e.kind == eng::AdEventKind::Closed)
    VideoAdCallbackhandler(e.completed ? ShowResult::Finished : ShowResult::Skipped);
  else if (e.kind == eng::AdEventKind::ShowFailed)
    VideoAdCallbackhandler(ShowResult::Failed);
}

// Reads the switches once, at the time of the call, so they and the network 3 game id have to be
// set beforehand.
void AllAdsHandler::InitAdTypes() {
  if (IsFBAdsOn == 1)
    if (FacebookAdHandler* fb = FacebookAdHandler::instance.get()) fb->InitAdTypes();
  if (IsEnableTovraReward) InitTovraAds();
}

void AllAdsHandler::InitTovraAds() {
  std::shared_ptr<eng::RewardedVideoNetwork> tovra = eng::AdNetwork(3);
  if (!tovra->IsSupported()) return;
  if (TovraGameID.empty()) eng::LogWarning("reward videos: AllAdsHandler.TovraGameID is empty, network 3 stays off");
  tovra->Initialize(TovraGameID);
}

eng::AdRequest AllAdsHandler::CreateAdRequest() { return {}; }

bool AllAdsHandler::IsAdmobVideoLoaded() const { return AdmobRewardBasedVideo && AdmobRewardBasedVideo->IsLoaded(); }

// The flag allows one load at a time. It stays set after a successful load too, until the video
// fails, pays its reward or closes, so repeated calls do not load again.
void AllAdsHandler::RequestAdmobRewardBasedVideo() {
  if (IsRequestedAdmobRewardBasedVideo || !AdmobRewardBasedVideo) return;
  IsRequestedAdmobRewardBasedVideo = true;
  AdmobRewardBasedVideo->Load(AdmobRewardID, CreateAdRequest());
}

void AllAdsHandler::ShowAdmobVideo() {
  IsRewardVideoRequested = true;
  AdmobRewardBasedVideo->Show(AdmobRewardID);
}

// Tries network 2, then network 3 if switched on, then Facebook. With network 3 on, Facebook is
// not asked here even if it has a video; it gets its turn in `VideoAdCallbackhandler` when network
// 3 answers with failed.
void AllAdsHandler::ShowAdmobRewardBasedVideo() {
  if (IsRewardVideoRequested) return;
  if (IsAdmobVideoLoaded()) {
    ShowAdmobVideo();
    if (!eng::prefs().HasKey(kAdmobMarker)) eng::prefs().SetInt(kAdmobMarker, 1);
  } else if (IsEnableTovraReward) {
    ShowTovraRewardedVideoAd();
  } else if (FacebookVideoLoaded()) {
    FacebookAdHandler::instance->ShowFBRewardBasedVideo();
  } else {
    AdManager::ShowToast(AdManager::kVideoNotReady);
  }
}

// Network 3 has no readiness to ask: a network without a video answers the show with failed.
void AllAdsHandler::ShowTovraRewardedVideoAd() {
  if (IsRewardVideoRequested || IsTovraVideoRequested) return;
  IsTovraVideoRequested = true;
  IsRewardVideoRequested = true;
  eng::AdNetwork(3)->Show(TovraPlacementId);
}

void AllAdsHandler::VideoAdCallbackhandler(ShowResult result) {
  // Both flags are released before the outcome is handed on, so a callback that asks for another
  // video at once is not turned away.
  IsTovraVideoRequested = false;
  IsRewardVideoRequested = false;
  switch (result) {
    case ShowResult::Finished: VideoEnded(true); break;
    case ShowResult::Skipped: VideoEnded(false); break;
    // A failed show does not report an outcome: the waiting request keeps its callback, and the
    // substitute video answers it.
    case ShowResult::Failed:
      if (IsAdmobVideoLoaded())
        ShowAdmobVideo();
      else if (FacebookVideoLoaded())
        FacebookAdHandler::instance->ShowFBRewardBasedVideo();
      else
        AdManager::ShowToast(AdManager::kVideoNotReadyShort);
      break;
  }
}

void AllAdsHandler::ShowOtherRewardedAd() {
  if (IsAdmobVideoLoaded())
    ShowAdmobVideo();
  else if (IsEnableTovraReward)
    ShowTovraRewardedVideoAd();
  else
    AdManager::ShowToast(AdManager::kVideoNotReadyShort);
}

void AllAdsHandler::HandleRewardBasedVideoLoaded() {}

void AllAdsHandler::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  eng::LogWarning("reward videos: network 2 could not load " + (AdmobRewardID.empty() ? "(AllAdsHandler.AdmobRewardID is empty)" : "\"" + AdmobRewardID + "\"") + ": " + message);
  // Cleared before the retry below, which would otherwise return at its own guard.
  IsRequestedAdmobRewardBasedVideo = false;
  // One retry per round: the first failure finds 0, sets 1 and loads again; a second failure finds
  // 1 and stops. A rewarded or closed video sets the count back to 0.
  if (RequestCount != 0) return;
  RequestCount = 1;
  RequestAdmobRewardBasedVideo();
}

// Forgets the previous video's reward, so that a video cut short is not reported as watched.
void AllAdsHandler::HandleRewardBasedVideoOpened() { IsVideoRewarded = false; }

void AllAdsHandler::HandleRewardBasedVideoStarted() { IsVideoRewarded = false; }

// Only notes the reward; the session manager hears of it when the video closes. The network's own
// type and amount are ignored.
void AllAdsHandler::HandleRewardBasedVideoRewarded(const std::string& /*type*/, double /*amount*/) {
  IsVideoRewarded = true;
  RequestCount = 0;
  IsRequestedAdmobRewardBasedVideo = false;
  IsRewardVideoRequested = false;
}

void AllAdsHandler::HandleRewardBasedVideoClosed() {
  RequestCount = 0;
  IsRequestedAdmobRewardBasedVideo = false;
  IsRewardVideoRequested = false;
  // Reported before the next load is requested, and after the flags are cleared, so the callback
  // already sees this video as finished.
  VideoEnded(IsVideoRewarded);
  RequestAdmobRewardBasedVideo();
}

void AllAdsHandler::HandleRewardBasedVideoLeftApplication() {}

// Nothing came on screen (the network has said why in the log), so nothing is paid and the
// waiting request keeps its callback; the shared video is used up and a new one is asked for.
void AllAdsHandler::HandleRewardBasedVideoFailedToShow(const std::string& /*message*/) {
  IsRewardVideoRequested = false;
  IsRequestedAdmobRewardBasedVideo = false;
  AdManager::ShowToast(AdManager::kVideoNotReadyShort);
  RequestAdmobRewardBasedVideo();
}

// An empty id keeps the value already held. The first id is ignored, so network 2 keeps the ids it
// has.
void AllAdsHandler::SetIds(const std::string& /*admobId*/, const std::string& fbRewardedId,
                           const std::string& tovraGameId) {
  if (!tovraGameId.empty()) TovraGameID = tovraGameId;
  if (!fbRewardedId.empty()) FBRewardedID = fbRewardedId;
}
