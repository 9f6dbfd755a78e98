/*
 * Checks how the adapter for network 4 turns the scripted network's loads, shows and closes into
 * its ready flag, its current video id and the reward callback. Each test switches the network on
 * through Configure({4}), chooses how loads are answered and then has the queued answers
 * delivered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/session/RewardVideoScene.h"

namespace {

using test::RewardVideoTest;

TEST_F(RewardVideoTest, NetworkFourMakesAVideoPerLoadAndDisposesItOnceClosed) {
  Configure({4});
  LoadFacebookVideo();
  int first = Fb().rewardedVideoAd;
  EXPECT_TRUE(Fb().IsRewardLoaded);
  Fb().LoadFBRewardedVideo();  // one is ready: nothing more
  EXPECT_EQ(four->loadIds.size(), 1u);
  Request();
  ASSERT_EQ(OnScreen(), 4);
  EXPECT_FALSE(Fb().IsRewardLoaded);
  End(true);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(four->disposed, std::vector<int>{first});
  LoadFacebookVideo();
  EXPECT_NE(Fb().rewardedVideoAd, first);
}

// The network says closed after every shown video; only one that played to its end pays.
TEST_F(RewardVideoTest, NetworkFourVideoClosedEarlyCallsBackFalse) {
  Configure({4});
  LoadFacebookVideo();
  Request();
  End(false);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(All().IsRewardVideoRequested);
}

// Both loads are left waiting, so two videos are pending at once. When both are answered, video 1
// is disposed and the newer one is left to show.
TEST_F(RewardVideoTest, NetworkFourOnlyTheNewestLoadSaysAVideoIsReady) {
  Configure({4});
  four->loads = Network::Answer::Wait;
  Fb().LoadFBRewardedVideo();
  Fb().LoadFBRewardedVideo();
  four->AnswerLoads(true);
  Deliver();
  EXPECT_TRUE(Fb().IsRewardLoaded);
  EXPECT_EQ(four->disposed, std::vector<int>{1});
  Request();
  EXPECT_EQ(OnScreen(), 4);
}

// The second Deliver would bring out a retry started by the first failure; the count of one load
// shows there is none.
TEST_F(RewardVideoTest, NetworkFourLoadFailureWaitsForTheNextPreload) {
  Configure({4});
  four->loads = Network::Answer::Fail;
  Ads().RequestRewardVideo();
  Deliver();
  Deliver();
  EXPECT_EQ(four->loadIds.size(), 1u);
  EXPECT_FALSE(Fb().IsRewardLoaded);
  Ads().RequestRewardVideo();
  EXPECT_EQ(four->loadIds.size(), 2u);
}

TEST_F(RewardVideoTest, NetworkFourVideosGoWithTheAdapter) {
  Configure({4});
  LoadFacebookVideo();
  int video = Fb().rewardedVideoAd;
  rt->LoadSceneJson(R"({"objects": []})");
  rt->Step();
  EXPECT_EQ(four->disposed, std::vector<int>{video});
}

}  // namespace
