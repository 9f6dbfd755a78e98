#pragma once

#include <optional>

namespace eng {

// Whether the device can reach the network. A setting may force the answer either way.
class Reachability {
 public:
  virtual ~Reachability() = default;

  bool IsOnline();
  void SetReachabilityOverride(std::optional<bool> online) { override_ = online; }
  std::optional<bool> ReachabilityOverride() const { return override_; }

 protected:
  virtual bool Probe() = 0;

 private:
  std::optional<bool> override_;
};

// True when a network interface other than loopback is up and running.
bool HasLiveNetworkInterface();

// Desktop: the environment variable PE_ONLINE (0 or 1) forces the answer, else the interfaces
// decide.
class DesktopReachability final : public Reachability {
 protected:
  bool Probe() override;

 private:
  bool warnedAboutEnvironment_ = false;
};

// Stand-in for tests.
class FixedReachability final : public Reachability {
 public:
  explicit FixedReachability(bool online = true) : online_(online) {}
  void SetOnline(bool online) { online_ = online; }

 protected:
  bool Probe() override { return online_; }

 private:
  bool online_;
};

}  // namespace eng
