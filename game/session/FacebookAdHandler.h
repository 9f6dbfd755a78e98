#pragma once

#include <memory>

#include "engine/ads/RewardedVideoNetwork.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// Adapts reward-video network 4, which makes a new video object for every load. Lives on the
// session manager's object, beside `AllAdsHandler`.
class FacebookAdHandler : public eng::Component {
 public:
  static inline eng::Handle<FacebookAdHandler> instance;

  // The network's current video object (0: none).
  int rewardedVideoAd = 0;
  bool IsRewardLoaded = false;

  void InitAdTypes();
  void LoadFBRewardedVideo();
  void ShowFBRewardBasedVideo();

 protected:
  void Created() override;
  void Destroyed() override;

 private:
  void Subscribe();
  void OnEvent(const eng::AdEvent& event);
  void Forget(int video);

  std::shared_ptr<eng::RewardedVideoNetwork> network_;
  int shown_ = 0;             // the video on screen (0: none)
  bool shownRewarded_ = false;  // it has played to its end
};
