/*
 * Checks which ad network answers a request for a reward video, and how its result gets back to
 * the caller. Most tests use the RewardVideoTest fixture: Configure sets the rotation, Request
 * asks for a video, End finishes the one on screen, and results collects what the callbacks were
 * given. A finished video is only noted at first; its callback runs later from the frame loop. The
 * SessionManager tests build a small runtime of their own with the manager alone, without the
 * network adapters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Runtime.h"
#include "game/core/StoreManager.h"
#include "game/session/AdManager.h"
#include "tests/game/session/RewardVideoScene.h"

// A session manager with the start-up scene's first-scene call, to see the rotation reset move it.
class StartUpAdManager : public AdManager {
 public:
  int firstSceneCalls = 0;
  void LoadFirstScene() { ++firstSceneCalls; }
};

// Registers the class and its method by name, so that the scene JSON can create the component and
// Invoke can find LoadFirstScene.
PE_COMPONENT(StartUpAdManager, AdManager) { t.Method("LoadFirstScene", &StartUpAdManager::LoadFirstScene); }

namespace {

using test::RewardVideoTest;

// The two texts tell apart where a request gave up. The dashes appear when the rotation was at
// network 2, which had no video, and no fallback could step in; the other dead ends below use the
// plain text.
const std::string kDashes = "--------- Video not ready to display";
const std::string kPlain = "Video not ready to display";

// One request: the network expected on screen (0: none), the toast it shows ("" for none), how
// its video then ends (-1: nothing on screen, 0: closed early, 1: watched to its end) and every
// result the callbacks have had so far.
struct Ask {
  int shows;
  std::string toast;
  int end;
  std::vector<bool> results;
};

// The flags are set once, before the first request, and the asks then run in order on the same
// manager, so each starts from the rotation place and loaded videos the previous one left. Network
// 3 has no loaded flag because it can show unless threeFails is set.
struct DispatchCase {
  const char* name;
  std::vector<int> rotation;
  bool twoLoaded, fourLoaded, threeFails, twoShowFails;
  std::vector<Ask> asks;
};

// GoogleTest finds this by its name and argument types and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class Dispatch : public RewardVideoTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(Dispatch, ShowsWhatTheRotationAndFallbacksChoose) {
  const DispatchCase& c = GetParam();
  Configure(c.rotation);
  if (c.twoLoaded) {
    two->SetLoaded(true);
    two->loads = Network::Answer::Fill;  // the next video is loaded as soon as one is closed
  }
  if (c.fourLoaded) LoadFacebookVideo();
  three->showFails = c.threeFails;
  two->showFails = c.twoShowFails;
  for (std::size_t i = 0; i < c.asks.size(); ++i) {
    const Ask& ask = c.asks[i];
    SCOPED_TRACE("request " + std::to_string(i + 1));
    // Counted before the request, so that toasts from earlier asks aren't taken for this one's.
    std::size_t toasts = Toasts().size();
    Request();
    EXPECT_EQ(OnScreen(), ask.shows);
    if (ask.toast.empty()) {
      EXPECT_EQ(Toasts().size(), toasts);
    } else {
      ASSERT_EQ(Toasts().size(), toasts + 1);
      EXPECT_EQ(Toasts().back(), ask.toast);
    }
    if (ask.end >= 0) End(ask.end == 1);
    // The list grows over the whole case. A request that ends in a toast adds nothing to it, not
    // even false.
    EXPECT_EQ(results, ask.results);
    // The flag has to be down again after each request, including one that showed nothing.
    EXPECT_FALSE(All().IsRewardVideoRequested);
  }
}

// With {2, 4} and a video only at 4, the first request finds 2 empty and uses up 4's video; the
// second starts at 4, finds nothing and toasts. Network 3 steps in only when the rotation names
// it: {4, 3} reaches it, while {4} alone toasts. Network 2 steps in for 4 even when it isn't
// listed. Codes 1 and 7 show neither video nor toast, but still use up their turn.
INSTANTIATE_TEST_SUITE_P(
    Rotations, Dispatch,
    ::testing::Values(
        DispatchCase{"TwoThenThreeThenTwoAgain", {2, 3}, true, false, false, false,
                     {{2, "", 1, {true}}, {3, "", 1, {true, true}}, {2, "", 1, {true, true, true}}}},
        DispatchCase{"TwoWithoutVideoFallsBackOnFourThenNothingIsLeft", {2, 4}, false, true, false, false,
                     {{4, "", 1, {true}}, {0, kPlain, -1, {true}}}},
        DispatchCase{"FailingThreeFallsBackOnTwoClosedEarly", {3, 2}, true, false, true, false,
                     {{2, "", 0, {false}}}},
        DispatchCase{"FourAloneWithNothingReadyOnlyToasts", {4}, false, false, false, false, {{0, kPlain, -1, {}}}},
        DispatchCase{"DefaultRotationFirstNamesNoNetwork", {1, 2, 3}, true, false, false, false,
                     {{0, "", -1, {}}, {2, "", 1, {true}}}},
        DispatchCase{"TwoWithNothingAnywhereToastsWithDashes", {2}, false, false, false, false, {{0, kDashes, -1, {}}}},
        DispatchCase{"TwoWithoutVideoGoesToThree", {2, 3}, false, false, false, false,
                     {{3, "", 1, {true}}, {3, "", 0, {true, false}}}},
        DispatchCase{"FailingThreeFallsBackOnFour", {3, 4}, false, true, true, false, {{4, "", 1, {true}}}},
        DispatchCase{"FailingThreeWithNothingElseToasts", {3}, false, false, true, false, {{0, kPlain, -1, {}}}},
        DispatchCase{"FourWithoutVideoTakesTwo", {4}, true, false, false, false, {{2, "", 1, {true}}}},
        DispatchCase{"FourWithoutVideoTakesThreeWhenItIsOn", {4, 3}, false, false, false, false,
                     {{3, "", 1, {true}}}},
        DispatchCase{"FourClosedEarlyPaysNothing", {4}, false, true, false, false, {{4, "", 0, {false}}}},
        DispatchCase{"SkippedThreeCallsBackFalse", {3}, false, false, false, false, {{3, "", 0, {false}}}},
        DispatchCase{"UnknownCodeShowsNothingAndMovesOn", {7, 2}, true, false, false, false,
                     {{0, "", -1, {}}, {2, "", 1, {true}}}},
        DispatchCase{"EmptyRotationShowsNothing", {}, true, false, false, false, {{0, "", -1, {}}, {0, "", -1, {}}}},
        DispatchCase{"VideoThatCannotBePlayedToastsAndPaysNothing", {2}, true, false, false, true,
                     {{0, kPlain, -1, {}}}}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

// Code 1 shows nothing, so four requests can follow each other without a video to end. The fourth
// leaves the index at 1, so the reset to 0 is a real change.
TEST_F(RewardVideoTest, TheRotationMovesOnePlacePerRequestAndWraps) {
  Configure({1, 1, 1});
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    seen.push_back(Ads().AdIndexAtVideoRAdsList);
    Request();
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
  Ads().SetInitialAdIndex(false);
  EXPECT_EQ(Ads().AdIndexAtVideoRAdsList, 0);
}

TEST_F(RewardVideoTest, TheResultArrivesFromTheFrameLoopNeverInsideTheCall) {
  Configure({2});
  two->SetLoaded(true);
  Request();
  ASSERT_EQ(OnScreen(), 2);
  // Ends the video on the network itself instead of through End, which also delivers the result
  // and would hide the moment between the two.
  two->EndVideo(true);
  EXPECT_TRUE(results.empty());
  Deliver();
  EXPECT_EQ(results, std::vector<bool>{true});
}

// The callback of the video on screen is kept: a second request neither replaces it nor moves
// the rotation on, and the first request gets its result.
TEST_F(RewardVideoTest, ARequestWhileAVideoIsOnScreenIsIgnored) {
  Configure({2, 3});
  two->SetLoaded(true);
  Request();
  ASSERT_EQ(OnScreen(), 2);
  int second = 0;
  Ads().ShowRewardVideoWithCallback([&](bool) { ++second; });
  Deliver();
  // The first request already moved the index from 0 to 1. Had the second counted, it would have
  // wrapped to 0.
  EXPECT_EQ(Ads().AdIndexAtVideoRAdsList, 1);
  EXPECT_EQ(three->shows.size(), 0u);
  End(true);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(second, 0);
}

// The first request gets a toast and its callback stays stored, so the next one may replace it.
// After End has answered that one, the stored callback is cleared, and the extra report of a
// watched video finds nobody to call: first stays 0 and results holds a single true.
TEST_F(RewardVideoTest, AnEndedVideoAnswersItsRequestOnceAndANeverAnsweredOneIsReplaced) {
  Configure({2});
  int first = 0;
  Ads().ShowRewardVideoWithCallback([&](bool) { ++first; });  // nothing ready: a toast
  two->SetLoaded(true);
  Request();
  End(true);
  Ads().VideoWatchedSuccessfully(true);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(Ads().RewardSuccessEvent);
}

struct FallbackPay {
  const char* name;
  AdManager::RewardType type;
  bool watched;
  int coins;
};

void PrintTo(const FallbackPay& c, std::ostream* os) { *os << c.name; }

class RequestWithoutCallback : public RewardVideoTest, public ::testing::WithParamInterface<FallbackPay> {};

// With no callback to hand the result to, the manager pays the 250 coins itself. The wallet starts
// at 0, so the expected coins are the whole payment.
TEST_P(RequestWithoutCallback, PaysItsCoinsOnlyForAWatchedCoinReward) {
  Configure({2});
  two->SetLoaded(true);
  Ads().ShowRewardVideo(250, GetParam().type);
  Deliver();
  ASSERT_EQ(OnScreen(), 2);
  End(GetParam().watched);
  EXPECT_EQ(StoreManager::GET_COINS(), GetParam().coins);
}

INSTANTIATE_TEST_SUITE_P(Rewards, RequestWithoutCallback,
                         ::testing::Values(FallbackPay{"WatchedCoins", AdManager::RewardType::Coins, true, 250},
                                           FallbackPay{"SkippedCoins", AdManager::RewardType::Coins, false, 0},
                                           FallbackPay{"WatchedResume", AdManager::RewardType::Resume, true, 0}),
                         [](const ::testing::TestParamInfo<FallbackPay>& info) { return std::string(info.param.name); });

// The rotation names 4 twice, so it is asked to load twice, and the first of its videos is dropped
// for the second. Network 3 is listed too but gets no load call.
TEST_F(RewardVideoTest, PreloadLoadsTheRotationsNetworksInOrderWithTheirIds) {
  Configure({4, 3, 2, 4});
  Ads().RequestRewardVideo();
  EXPECT_EQ(two->loadIds, std::vector<std::string>{All().AdmobRewardID});
  // Network 4 makes a new video for every load while none is ready; the one still on its way
  // is dropped.
  EXPECT_EQ(four->loadIds, (std::vector<std::string>{All().FBRewardedID, All().FBRewardedID}));
  EXPECT_EQ(four->disposed, std::vector<int>{1});
  EXPECT_TRUE(three->loadIds.empty());
  // Keeps the comparison of network 2's id from passing on two empty strings.
  EXPECT_FALSE(All().AdmobRewardID.empty());
}

// Code 1 counts as valid here although it shows no video, so {1, 2, 3} has to leave the log empty.
// The log is cleared between steps so that no message is credited to the wrong rotation.
TEST_F(RewardVideoTest, BadRotationsAreNamedInTheLog) {
  eng::ScopedLogCapture log;
  Configure({2, 9});
  EXPECT_TRUE(log.Contains("RotationVideoAdsList has 9"));
  log.Clear();
  Configure({});
  EXPECT_TRUE(log.Contains("RotationVideoAdsList is empty"));
  log.Clear();
  Configure({1, 2, 3});
  EXPECT_TRUE(log.Lines().empty());
}

// Without the adapters the session manager still answers a request: nothing can show.
TEST(SessionManager, AloneItStartsWithNoNetworkThenToasts) {
  // Declared before the runtime, so it is destroyed after it and stays available while the scene
  // is torn down.
  eng::StandInServices platform;
  eng::Runtime rt;
  rt.LoadSceneJson(R"({"objects": [{"name": "Ads", "components": [{"type": "AdManager"}]}]})");
  rt.Step();
  AdManager& ads = rt.Get<AdManager>("Ads");
  EXPECT_EQ(AdManager::instance.get(), &ads);
  EXPECT_EQ(ads.RotationVideoAdsList, (std::vector<int>{1, 2, 3}));
  int calls = 0;
  ads.ShowRewardVideoWithCallback([&](bool) { ++calls; });
  // The first request falls on code 1, which is silent; the second falls on 2 and gives the toast.
  // Neither callback may run, even ten frames later.
  EXPECT_TRUE(platform.toast.History().empty());
  ads.ShowRewardVideoWithCallback([&](bool) { ++calls; });
  EXPECT_EQ(platform.toast.History(), std::vector<std::string>{kDashes});
  rt.Step(10);
  EXPECT_EQ(calls, 0);
  // Loading an empty scene removes the manager, which must clear the static instance. The ads
  // reference above is not to be used from here on.
  rt.LoadSceneJson(R"({"objects": []})");
  rt.Step();
  EXPECT_FALSE(AdManager::instance);
}

// No frame is stepped after the call, so the count of 1 shows that the continuation ran inside it.
TEST(SessionManager, UpgradeUnlockStepContinuesBeforeItReturns) {
  eng::Runtime rt;
  rt.LoadSceneJson(R"({"objects": [{"name": "Ads", "components": [{"type": "AdManager"}]}]})");
  int runs = 0;
  rt.Get<AdManager>("Ads").CheckUpgradeUnlockPopup(4, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

// The first scene is due 4 s after Invoke. A reset with false leaves that alone; a reset with true
// brings the call forward to between 0.25 and 0.35 s later. The last 4 s pass the original due
// time, and the count staying at 1 shows that the old call was replaced, not added to.
TEST(SessionManager, TheResetAfterTheConfigurationCallsTheFirstSceneAgainSoon) {
  eng::StandInServices platform;
  eng::Runtime rt;
  rt.LoadSceneJson(R"({"objects": [{"name": "Ads", "components": [{"type": "StartUpAdManager"}]}]})");
  rt.Step();
  auto& ads = rt.Get<StartUpAdManager>("Ads");
  ads.Invoke("LoadFirstScene", 4);
  ads.SetInitialAdIndex(false);
  rt.StepSeconds(0.5f);
  EXPECT_EQ(ads.firstSceneCalls, 0);
  ads.SetInitialAdIndex(true);
  rt.StepSeconds(0.25f);
  EXPECT_EQ(ads.firstSceneCalls, 0);
  rt.StepSeconds(0.1f);
  EXPECT_EQ(ads.firstSceneCalls, 1);
  rt.StepSeconds(4);
  EXPECT_EQ(ads.firstSceneCalls, 1);
}

}  // namespace
