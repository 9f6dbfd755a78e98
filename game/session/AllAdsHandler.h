#pragma once

#include <memory>
#include <string>

#include "engine/ads/RewardedVideoNetwork.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// Adapts reward-video networks 2 and 3 for the session manager and decides where a request goes
// when its network has nothing ready. Lives on the session manager's object.
class AllAdsHandler : public eng::Component {
 public:
  static inline eng::Handle<AllAdsHandler> instance;

  // Network 3's answer to a show.
  enum class ShowResult { Failed, Skipped, Finished };

  // Network 2's shared video object, taken from the network at start.
  std::shared_ptr<eng::RewardedVideoNetwork> AdmobRewardBasedVideo;
  std::string AdmobAdUnitID;
  std::string AdmobRewardID;
  std::string TovraGameID = "4127093";
  std::string TovraPlacementId = "rewardedVideo";
  std::string FBRewardedID = "318406927153840_902716354018267";
  // 1: network 4 is switched on.
  int IsFBAdsOn = 0;
  // Network 3 is in the rotation.
  bool IsEnableTovraReward = false;
  // A network-2 load is on its way or done, and not yet used up by a show.
  bool IsRequestedAdmobRewardBasedVideo = false;
  // A reward video is on screen; other shows wait until it has gone.
  bool IsRewardVideoRequested = false;
  // Network 2 has paid the reward of the video on screen.
  bool IsVideoRewarded = false;
  bool IsTovraVideoRequested = false;
  // Network-2 reloads since its last failure streak began (0 or 1).
  int RequestCount = 0;

  // Once the configuration is read: starts the networks it switched on.
  void InitAdTypes();
  void InitTovraAds();
  void RequestAdmobRewardBasedVideo();
  eng::AdRequest CreateAdRequest();
  void ShowAdmobRewardBasedVideo();
  void ShowTovraRewardedVideoAd();
  // Network 4 had nothing: network 2 if it has a video, else network 3 if it is on.
  void ShowOtherRewardedAd();
  void VideoAdCallbackhandler(ShowResult result);

  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();
  // Network 2 could not put its video on screen.
  void HandleRewardBasedVideoFailedToShow(const std::string& message);

  // Takes the ids of networks 3 and 4 when they are given; the first is not used.
  void SetIds(const std::string& admobId, const std::string& fbRewardedId, const std::string& tovraGameId);

  bool IsAdmobVideoLoaded() const;

 protected:
  void Created() override;
  void Started() override;

 private:
  void ShowAdmobVideo();
  void OnAdmobEvent(const eng::AdEvent& event);
  void OnTovraEvent(const eng::AdEvent& event);
};
