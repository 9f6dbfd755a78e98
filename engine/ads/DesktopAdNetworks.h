#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/ads/AdReadiness.h"
#include "engine/ads/HouseAd.h"
#include "engine/ads/RewardedVideoNetwork.h"

namespace eng {

// The desktop's three networks. None reaches the internet: a load is answered as its readiness
// says, and a shown video is one of the game's own adverts on the one house-ad screen.

// Network 2: one shared video object. Loaded once, used up by a show; reports Opened and
// Started when it comes on screen, Rewarded when it has played to its end and Closed when
// it is closed, so Rewarded always comes before Closed.
class DesktopSharedVideoNetwork final : public RewardedVideoNetwork {
 public:
  DesktopSharedVideoNetwork(std::shared_ptr<HouseAdScreen> screen, std::string file, AdReadiness readiness);
  void Initialize(const std::string& appId) override;
  int Load(const std::string& unitId, const AdRequest& request) override;
  bool IsLoaded() const override { return state_ == State::Loaded; }
  void Show(const std::string& placementId) override;
  void Update(double realDt);

 private:
  enum class State { Idle, Loading, Loaded };
  std::shared_ptr<HouseAdScreen> screen_;
  std::string file_;
  AdReadiness readiness_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the screen's calls back
  bool initialized_ = false;
  State state_ = State::Idle;
  double loadLeft_ = 0;
};

// Network 3: nothing to load; shown by placement once initialised, and every show gets exactly
// one answer: Closed (completed or not) or ShowFailed.
class DesktopPlacementNetwork final : public RewardedVideoNetwork {
 public:
  DesktopPlacementNetwork(std::shared_ptr<HouseAdScreen> screen, std::string file, AdReadiness readiness);
  void Initialize(const std::string& gameId) override;
  int Load(const std::string&, const AdRequest&) override { return 0; }
  bool IsLoaded() const override { return Ready(); }
  void Show(const std::string& placementId) override;
  void Update(double realDt);

 private:
  bool Ready() const;
  std::shared_ptr<HouseAdScreen> screen_;
  std::string file_;
  AdReadiness readiness_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool initialized_ = false;
  double readyIn_ = 0;
};

// Network 4: a new video for every load, each event tagged with its number; Rewarded when a
// shown video has played to its end, and Closed after every shown video.
class DesktopVideoPerLoadNetwork final : public RewardedVideoNetwork {
 public:
  DesktopVideoPerLoadNetwork(std::shared_ptr<HouseAdScreen> screen, std::string file, AdReadiness readiness);
  void Initialize(const std::string& appId) override;
  int Load(const std::string& placementId, const AdRequest& request) override;
  bool IsLoaded() const override;
  void Show(const std::string& placementId) override;
  void Dispose(int video) override;
  void Update(double realDt);

 private:
  struct Video {
    bool loaded = false;
    double loadLeft = -1;  // below 0: not coming
  };
  std::shared_ptr<HouseAdScreen> screen_;
  std::string file_;
  AdReadiness readiness_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool initialized_ = false;
  int next_ = 0, latest_ = 0;
  std::map<int, Video> videos_;
};

// The adverts each network shows.
struct HouseAdFiles {
  std::string two = "video/house_ad_pins.mp4";
  std::string three = "video/house_ad_rescue.mp4";
  std::string four = "video/house_ad_pins.mp4";
};

// Owns the house-ad screen and the three networks, installed as 2, 3 and 4 (and the screen as
// the current one) while it lives.
class DesktopAdNetworks {
 public:
  explicit DesktopAdNetworks(const AdReadinessSettings& readiness, const HouseAdFiles& files = {});
  ~DesktopAdNetworks();
  DesktopAdNetworks(const DesktopAdNetworks&) = delete;
  DesktopAdNetworks& operator=(const DesktopAdNetworks&) = delete;

  // Loads on their way and the advert on screen move on by real seconds.
  void Update(double realDt);
  HouseAdScreen& screen() { return *screen_; }

 private:
  std::shared_ptr<HouseAdScreen> screen_;
  std::shared_ptr<DesktopSharedVideoNetwork> two_;
  std::shared_ptr<DesktopPlacementNetwork> three_;
  std::shared_ptr<DesktopVideoPerLoadNetwork> four_;
  std::unique_ptr<ScopedAdNetworks> installed_;
  HouseAdScreen* previousScreen_ = nullptr;
};

}  // namespace eng
