#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// What a rewarded-video network reports. Each network sends the kinds its service has: one
// with a shared video object says Loaded, Opened, Started, Rewarded and then Closed; one that
// needs no loading answers each show with exactly one Closed or ShowFailed; one that makes a
// video per load tags every event with that video and always says Closed after a shown video.
enum class AdEventKind {
  Loaded,
  LoadFailed,
  Opened,
  Started,
  Impression,
  Clicked,
  LeftApplication,
  Rewarded,    // watched to its reward
  Closed,      // off the screen again
  ShowFailed,  // nothing came on screen
};

struct AdEvent {
  AdEventKind kind = AdEventKind::Closed;
  int video = 0;           // the load it belongs to, for networks that make one video per load
  bool completed = false;  // Closed: the video had played to its end
  std::string message;     // LoadFailed, ShowFailed: why
  std::string rewardType;  // Rewarded: what the network says was earned
  double rewardAmount = 0;
};

// Targeting for a load; an empty request asks for any video.
struct AdRequest {
  std::vector<std::string> keywords;
};

// A rewarded-video advertising network as the game talks to it. Every event reaches the
// listener on the main thread in a later frame than the call that caused it, never inside it.
class RewardedVideoNetwork {
 public:
  using Listener = std::function<void(const AdEvent&)>;

  RewardedVideoNetwork();
  virtual ~RewardedVideoNetwork() = default;
  RewardedVideoNetwork(const RewardedVideoNetwork&) = delete;
  RewardedVideoNetwork& operator=(const RewardedVideoNetwork&) = delete;

  virtual bool IsSupported() const { return true; }
  virtual void Initialize(const std::string& appId) = 0;
  // Starts loading a video for `unitId`, answered by Loaded or LoadFailed. Returns the number
  // its events carry (networks that keep one shared video always return the same).
  virtual int Load(const std::string& unitId, const AdRequest& request) = 0;
  // A loaded video waits to be shown.
  virtual bool IsLoaded() const = 0;
  // Shows the loaded video; a network that needs no loading shows one of `placementId`.
  virtual void Show(const std::string& placementId) = 0;
  // Forgets the video of that number; its later events are not sent.
  virtual void Dispose(int /*video*/) {}

  // The one listener; a later call replaces it. Events go to the listener of their delivery.
  void SetListener(Listener listener);

 protected:
  // Sends `event` from the frame loop.
  void Post(AdEvent event);

 private:
  std::shared_ptr<Listener> listener_;
};

// The networks the game's rotation names by number (2, 3 and 4). Until one is installed, a
// number gives a network that never has a video: loads stay unanswered and shows fail.
std::shared_ptr<RewardedVideoNetwork> AdNetwork(int code);
// Replaces the network of `code`; null puts back the one without videos.
void InstallAdNetwork(int code, std::shared_ptr<RewardedVideoNetwork> network);

// Installs networks for 2, 3 and 4 while it lives and puts back the earlier ones after.
class ScopedAdNetworks {
 public:
  ScopedAdNetworks(std::shared_ptr<RewardedVideoNetwork> two, std::shared_ptr<RewardedVideoNetwork> three,
                   std::shared_ptr<RewardedVideoNetwork> four);
  ~ScopedAdNetworks();
  ScopedAdNetworks(const ScopedAdNetworks&) = delete;
  ScopedAdNetworks& operator=(const ScopedAdNetworks&) = delete;

 private:
  std::shared_ptr<RewardedVideoNetwork> previous_[3];
};

}  // namespace eng
