/*
 * Builds and drives the scene behind the reward video tests: it starts the session manager over
 * the scripted networks, sets the rotation, and requests and ends videos, delivering the queued
 * answers before it returns so that a test can check results at once.
 */
#include "tests/game/session/RewardVideoScene.h"

#include <algorithm>

namespace test {

void RewardVideoTest::SetUp() {
  eng::SetCurrentPrefs(store.get());
  // Set before the scene loads, because network 2 is already initialised during the start.
  for (Network* n : {two.get(), three.get(), four.get()}) n->loads = Network::Answer::Wait;
  rt = std::make_unique<eng::Runtime>();
  rt->LoadSceneJson(R"({"objects": [{"prefab": "prefabs/SessionManager"}]})");
  rt->Step(1);
}

void RewardVideoTest::TearDown() {
  // The scene goes while the store is still current, so objects that use the preferences as they
  // are destroyed still find them.
  rt.reset();
  eng::SetCurrentPrefs(nullptr);
}

void RewardVideoTest::Configure(const std::vector<int>& rotation) {
  Ads().RotationVideoAdsList = rotation;
  All().IsFBAdsOn = std::ranges::count(rotation, 4) > 0 ? 1 : 0;
  Ads().SetInitialAdIndex(true);
}

void RewardVideoTest::LoadFacebookVideo() {
  Network::Answer before = four->loads;
  four->loads = Network::Answer::Fill;
  Fb().LoadFBRewardedVideo();
  // Restored before Deliver, so a further load set off by this answer is not filled too.
  four->loads = before;
  Deliver();
}

void RewardVideoTest::Request() {
  Ads().ShowRewardVideoWithCallback([this](bool rewarded) { results.push_back(rewarded); });
  Deliver();
}

int RewardVideoTest::OnScreen() const {
  if (two->IsShowing()) return 2;
  if (three->IsShowing()) return 3;
  if (four->IsShowing()) return 4;
  return 0;
}

void RewardVideoTest::End(bool watched) {
  switch (OnScreen()) {
    case 2: two->EndVideo(watched); break;
    case 3: three->EndVideo(watched); break;
    case 4: four->EndVideo(watched); break;
    default: ADD_FAILURE() << "no video on screen to end"; return;
  }
  Deliver();
}

}  // namespace test
