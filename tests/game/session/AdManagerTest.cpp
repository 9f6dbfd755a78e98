#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Platform.h"
#include "engine/runtime/Runtime.h"
#include "game/session/AdManager.h"

namespace {

class SessionManager : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.LoadSceneJson(R"({"objects": [{"name": "Ads", "components": [{"type": "AdManager"}]}]})");
    rt.Step();
  }
  eng::StandInServices platform;
  eng::Runtime rt;
};

TEST_F(SessionManager, RegistersItselfAndGoesWithItsScene) {
  EXPECT_EQ(AdManager::instance.get(), &rt.Get<AdManager>("Ads"));
  rt.LoadSceneJson(R"({"objects": []})");
  rt.Step();
  EXPECT_FALSE(AdManager::instance);
}

TEST_F(SessionManager, WithNoVideoReadyAToastSaysSoAndTheCallbackIsNeverCalled) {
  std::vector<bool> results;
  AdManager::instance->ShowRewardVideoWithCallback([&](bool r) { results.push_back(r); });
  ASSERT_EQ(platform.toast.History().size(), 1u);
  EXPECT_EQ(platform.toast.History()[0], "--------- Video not ready to display");
  rt.Step(10);
  EXPECT_TRUE(results.empty());
}

TEST_F(SessionManager, AnEndedVideoAnswersTheWaitingRequestOnce) {
  std::vector<bool> results;
  AdManager::instance->ShowRewardVideoWithCallback([&](bool r) { results.push_back(r); });
  AdManager::instance->VideoWatchedSuccessfully(true);
  AdManager::instance->VideoWatchedSuccessfully(true);
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(SessionManager, ANewRequestReplacesOneThatWasNeverAnswered) {
  int first = 0, second = 0;
  AdManager::instance->ShowRewardVideoWithCallback([&](bool) { ++first; });
  AdManager::instance->ShowRewardVideoWithCallback([&](bool) { ++second; });
  AdManager::instance->VideoWatchedSuccessfully(false);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(SessionManager, UpgradeUnlockStepContinuesBeforeItReturns) {
  int runs = 0;
  AdManager::instance->CheckUpgradeUnlockPopup(4, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

}  // namespace
