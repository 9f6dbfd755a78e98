/*
 * Keeps the networks by number and carries their events to the game. A network calls Post, which
 * queues the event on the frame loop, and whichever listener is set at delivery receives it.
 * ScopedAdNetworks swaps in three networks for its lifetime, then restores the earlier ones.
 */
#include "engine/ads/RewardedVideoNetwork.h"

#include <map>

#include "engine/platform/Deferred.h"

namespace eng {

namespace {

// Where no network is installed: nothing ever loads, and a show fails.
class NoAdNetwork final : public RewardedVideoNetwork {
 public:
  void Initialize(const std::string&) override {}
  int Load(const std::string&, const AdRequest&) override { return 0; }
  bool IsLoaded() const override { return false; }
  void Show(const std::string&) override { Post({AdEventKind::ShowFailed, 0, false, "no advertising network", {}, 0}); }
};

std::map<int, std::shared_ptr<RewardedVideoNetwork>>& Installed() {
  static std::map<int, std::shared_ptr<RewardedVideoNetwork>> networks;
  return networks;
}

}  // namespace

RewardedVideoNetwork::RewardedVideoNetwork() : listener_(std::make_shared<Listener>()) {}

void RewardedVideoNetwork::SetListener(Listener listener) { *listener_ = std::move(listener); }

void RewardedVideoNetwork::Post(AdEvent event) {
  // Held weakly, so events still queued when the network is destroyed are dropped.
  std::weak_ptr<Listener> box = listener_;
  PostToFrameLoop([box, event = std::move(event)] {
    std::shared_ptr<Listener> listener = box.lock();
    if (!listener || !*listener) return;
    Listener call = *listener;  // the handler may subscribe someone else
    call(event);
  });
}

// Never returns null. For a number without a network, the one without videos is stored as well as
// returned, so later calls get the same object and a listener set on it stays.
std::shared_ptr<RewardedVideoNetwork> AdNetwork(int code) {
  auto& installed = Installed();
  auto it = installed.find(code);
  if (it == installed.end() || !it->second) it = installed.insert_or_assign(code, std::make_shared<NoAdNetwork>()).first;
  return it->second;
}

void InstallAdNetwork(int code, std::shared_ptr<RewardedVideoNetwork> network) {
  if (network)
    Installed()[code] = std::move(network);
  else
    Installed().erase(code);
}

ScopedAdNetworks::ScopedAdNetworks(std::shared_ptr<RewardedVideoNetwork> two,
                                   std::shared_ptr<RewardedVideoNetwork> three,
                                   std::shared_ptr<RewardedVideoNetwork> four) {
  std::shared_ptr<RewardedVideoNetwork> next[3] = {std::move(two), std::move(three), std::move(four)};
  for (int i = 0; i < 3; ++i) {
    // AdNetwork gives an object even for an empty number, so the destructor has a real network to
    // put back.
    previous_[i] = AdNetwork(2 + i);
    InstallAdNetwork(2 + i, std::move(next[i]));
  }
}

ScopedAdNetworks::~ScopedAdNetworks() {
  for (int i = 0; i < 3; ++i) InstallAdNetwork(2 + i, std::move(previous_[i]));
}

}  // namespace eng
