#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/session/RewardVideoScene.h"

namespace {

using test::RewardVideoTest;

TEST_F(RewardVideoTest, NetworkTwoIsInitialisedAtStartAndNetworksThreeAndFourOnlyOnceConfigured) {
  EXPECT_EQ(two->initialized, std::vector<std::string>{All().AdmobAdUnitID});
  EXPECT_TRUE(three->initialized.empty());
  EXPECT_TRUE(four->initialized.empty());
  Ads().RotationVideoAdsList = {2, 3, 4};
  Ads().SetInitialAdIndex(false);
  EXPECT_TRUE(All().IsEnableTovraReward);
  EXPECT_TRUE(three->initialized.empty());
  Ads().SetInitialAdIndex(true);  // network 4 stays off: IsFBAdsOn is 0
  EXPECT_EQ(three->initialized, std::vector<std::string>{All().TovraGameID});
  EXPECT_TRUE(four->initialized.empty());
  All().IsFBAdsOn = 1;
  Ads().SetInitialAdIndex(true);
  EXPECT_EQ(four->initialized.size(), 1u);
}

TEST_F(RewardVideoTest, NetworkThreeIsLeftOffOnADeviceItDoesNotSupport) {
  three->supported = false;
  Configure({3});
  EXPECT_TRUE(three->initialized.empty());
  Request();  // its show then fails and nothing else is ready
  EXPECT_EQ(Toasts().back(), AdManager::kVideoNotReadyShort);
  EXPECT_TRUE(results.empty());
}

TEST_F(RewardVideoTest, NetworkTwoLoadFailingTwiceIsReloadedExactlyOnceBetween) {
  Configure({2});
  two->loads = Network::Answer::Fail;
  Ads().RequestRewardVideo();
  EXPECT_EQ(two->loadIds.size(), 1u);
  Ads().RequestRewardVideo();  // already asked for
  EXPECT_EQ(two->loadIds.size(), 1u);
  Deliver();  // first failure: one reload at once
  EXPECT_EQ(two->loadIds.size(), 2u);
  EXPECT_EQ(All().RequestCount, 1);
  Deliver();  // second failure: it waits for the next preload
  Deliver();
  EXPECT_EQ(two->loadIds.size(), 2u);
  EXPECT_FALSE(All().IsRequestedAdmobRewardBasedVideo);
  Ads().RequestRewardVideo();
  Deliver();
  Deliver();
  EXPECT_EQ(two->loadIds.size(), 3u);
}

TEST_F(RewardVideoTest, NetworkTwoRewardComesBeforeCloseAndTheNextVideoIsAskedForAtOnce) {
  Configure({2});
  two->SetLoaded(true);
  All().RequestCount = 1;
  Request();
  ASSERT_EQ(OnScreen(), 2);
  EXPECT_FALSE(All().IsVideoRewarded);
  EXPECT_TRUE(All().IsRewardVideoRequested);
  two->EndVideo(true);
  Deliver();
  EXPECT_TRUE(All().IsVideoRewarded);
  EXPECT_EQ(All().RequestCount, 0);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(two->loadIds.size(), 1u);
  EXPECT_TRUE(All().IsRequestedAdmobRewardBasedVideo);
}

// The markers say that a network's own show operation showed a video; a fallback from a failed
// network-3 show does not set network 2's.
TEST_F(RewardVideoTest, FirstShowMarkersAreSetOnceByEachNetworksOwnShow) {
  Configure({3, 2, 4});
  three->showFails = true;
  two->SetLoaded(true);
  Request();
  ASSERT_EQ(OnScreen(), 2);
  End(true);
  EXPECT_FALSE(store->HasKey("Admob_Reward"));
  two->SetLoaded(true);
  Request();
  End(true);
  EXPECT_EQ(store->GetInt("Admob_Reward", 0), 1);
  store->SetInt("FB_Reward", 5);
  LoadFacebookVideo();
  Request();
  ASSERT_EQ(OnScreen(), 4);
  End(true);
  EXPECT_EQ(store->GetInt("FB_Reward", 0), 5);
}

TEST_F(RewardVideoTest, SetIdsTakesOnlyTheIdsItIsGiven) {
  std::string tovra = All().TovraGameID, fb = All().FBRewardedID;
  All().SetIds("unused", "", "");
  EXPECT_EQ(All().TovraGameID, tovra);
  EXPECT_EQ(All().FBRewardedID, fb);
  All().SetIds("", "111111111111111_222222222222222", "7654321");
  EXPECT_EQ(All().TovraGameID, "7654321");
  EXPECT_EQ(All().FBRewardedID, "111111111111111_222222222222222");
}

// The shipped ids have the shapes the networks take: a seven-digit game id, and two fifteen-digit
// numbers joined by an underscore.
TEST_F(RewardVideoTest, ShippedIdsHaveTheirNetworksShapes) {
  auto digits = [](const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; };
  EXPECT_EQ(All().TovraGameID.size(), 7u);
  EXPECT_TRUE(digits(All().TovraGameID));
  const std::string& fb = All().FBRewardedID;
  ASSERT_EQ(fb.size(), 31u);
  EXPECT_EQ(fb[15], '_');
  EXPECT_TRUE(digits(fb.substr(0, 15)) && digits(fb.substr(16)));
  EXPECT_FALSE(All().AdmobAdUnitID.empty());
  EXPECT_FALSE(All().TovraPlacementId.empty());
}

}  // namespace
