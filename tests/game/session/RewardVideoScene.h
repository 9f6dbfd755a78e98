#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ScriptedAdNetwork.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "game/session/AdManager.h"
#include "game/session/AllAdsHandler.h"
#include "game/session/FacebookAdHandler.h"

namespace test {

// The session manager's object from the shipped prefab, over three scripted networks that
// answer nothing until told: no video is loaded anywhere at first.
class RewardVideoTest : public ::testing::Test {
 protected:
  using Network = eng::ScriptedAdNetwork;

  void SetUp() override;
  void TearDown() override;

  AdManager& Ads() { return *AdManager::instance; }
  AllAdsHandler& All() { return *AllAdsHandler::instance; }
  FacebookAdHandler& Fb() { return *FacebookAdHandler::instance; }

  // What the configuration reader does: the rotation, network 4 switched on when the rotation
  // names it, then the rotation reset with the configuration read.
  void Configure(const std::vector<int>& rotation);
  // Network 4 loads a video and says so.
  void LoadFacebookVideo();
  // A request whose callback records its results.
  void Request();
  // Delivers what the networks have sent, as the frame loop does.
  void Deliver() { eng::PollServices(); }
  // The network whose video is on screen (2, 3 or 4), or 0.
  int OnScreen() const;
  // The video on screen ends, watched to its end or closed early, and its answer arrives.
  void End(bool watched);
  std::vector<std::string> Toasts() const { return platform.toast.History(); }

  std::unique_ptr<eng::Prefs> store = eng::Prefs::OpenInMemory();
  eng::StandInServices platform;
  std::shared_ptr<Network> two = std::make_shared<Network>(Network::Style::SharedVideo);
  std::shared_ptr<Network> three = std::make_shared<Network>(Network::Style::NoLoad);
  std::shared_ptr<Network> four = std::make_shared<Network>(Network::Style::VideoPerLoad);
  eng::ScopedAdNetworks networks{two, three, four};
  std::unique_ptr<eng::Runtime> rt;
  std::vector<bool> results;
};

}  // namespace test
