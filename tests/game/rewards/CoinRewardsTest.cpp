/*
 * Checks how coin rewards reach the wallet and how the claim, daily and upgrade popups behave
 * around them. The fixture stores 100 coins before loading the level, so a reward of 50 is
 * expected as 150. Rewards arrive directly through AddCoins, after a delay run by the session
 * manager, or from a watched video; the reward operation credits them and opens the claim popup
 * for some kinds, and once it is gone they are credited without thanks. The rotation tests open a
 * popup several times and follow the panel number kept in the store.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/StoreManager.h"
#include "game/rewards/CoinsClaimPopHandler.h"
#include "game/rewards/Dailyrewardscript.h"
#include "game/rewards/RewardCallbacksHandler.h"
#include "game/rewards/Watchvideoupgradescript.h"
#include "tests/game/level/PagesScene.h"

namespace {

using test::PagesTest;
using Desc = AdManager::RewardDescType;
using Kind = AdManager::RewardType;

const std::string kClaim = "Ads/SessionPopups/CoinsClaimPopup";
const std::string kDaily = "Ads/SessionPopups/DailyReward";
const std::string kUpgrade = "Ads/SessionPopups/WatchVideoUpgrade";

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique
// within a suite, so the cases are named without spaces.
const auto ByName = [](const auto& info) { return info.param.name; };

class CoinRewards : public PagesTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, and the coins have to be stored before Load, so that the
    // level starts with a known balance.
    PagesTest::SetUp();
    Store(StoreManager::KEY_COINS, 100);
    Load(1);
  }
  // Dereferences the shared instance, so call it only while the reward operation exists.
  RewardCallbacksHandler& Rewards() { return *RewardCallbacksHandler::instance; }
  std::string Line(const std::string& child) { return rt->Get<eng::Text>(kClaim + "/PopUp/" + child).text; }
  // Which panel shows, by name, for each of `openings` openings.
  std::string PanelsShown(RotatingPanelsPopup& popup, const std::string& path, int openings, bool daily) {
    // `daily` has to match the popup's real type, since the casts below are not checked at run
    // time.
    std::string seen;
    for (int i = 0; i < openings; ++i) {
      if (daily) {
        static_cast<Dailyrewardscript&>(popup).EnableDailyrewardpopup();
      } else {
        static_cast<Watchvideoupgradescript&>(popup).EnableWatchvideoupgradepopup();
      }
      // Panel objects are numbered from 1 and written from 0, with a space after each opening. If
      // Panel1 and Panel2 both show, this adds "01 ".
      for (int p = 1; p <= int(popup.Rewardpopuptypes.size()); ++p)
        if (Get(path + "/Panel" + std::to_string(p)).activeSelf()) seen += std::to_string(p - 1);
      seen += ' ';
    }
    return seen;
  }
};

struct ClaimCase {
  std::string name;
  Desc desc;
  Kind kind;
  bool popup;
  std::string thanks;  // "-" when the line keeps what it showed
};

class Claim : public CoinRewards, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(Claim, CreditsTheWalletAndThanksByKind) {
  const ClaimCase& c = GetParam();
  // A marker that tells a line left alone from one that was cleared: WelcomeLineKept must still
  // read "before", while Notification must be empty.
  rt->Get<eng::Text>(kClaim + "/PopUp/Desc").text = "before";
  Rewards().AddCoins(50, c.desc, c.kind);
  EXPECT_EQ(StoreManager::GET_COINS(), 150);
  EXPECT_EQ(Shown(kClaim), c.popup);
  // Kinds without a popup are credited all the same; they just have no lines to compare.
  if (!c.popup) return;
  EXPECT_EQ(Line("Desc"), c.thanks == "-" ? "before" : c.thanks);
  EXPECT_EQ(Line("RewardDesc"), "Your reward 50 Coins");
}

// The kind decides whether the popup opens, and the description picks its line. WatchVideo thanks
// for watching when it comes with Coins and opens nothing when it comes with WatchVideoAgain.
INSTANTIATE_TEST_SUITE_P(
    Rewards, Claim,
    ::testing::Values(ClaimCase{"Rating", Desc::Rating, Kind::Coins, true, "Thank you for Rating!"},
                      ClaimCase{"Sharing", Desc::Sharing, Kind::Coins, true, "Thank you for Sharing!"},
                      ClaimCase{"Watching", Desc::WatchVideo, Kind::Coins, true, "Thank you for Watching!"},
                      ClaimCase{"Notification", Desc::Notification, Kind::Coins, true, ""},
                      ClaimCase{"Other", Desc::Other, Kind::Coins, true, ""},
                      ClaimCase{"WelcomeLineKept", Desc::WelcomeGift, Kind::Coins, true, "-"},
                      ClaimCase{"WelcomeGiftNoPopup", Desc::WelcomeGift, Kind::WelcomeGift, false, ""},
                      ClaimCase{"ExtraVideoNoPopup", Desc::WatchVideo, Kind::WatchVideoAgain, false, ""}),
    ByName);

TEST_F(CoinRewards, ZeroCoinsStillOpenThePopupNamingZero) {
  Rewards().AddCoins(0, Desc::Rating, Kind::Coins);
  EXPECT_EQ(StoreManager::GET_COINS(), 100);
  EXPECT_TRUE(Shown(kClaim));
  EXPECT_EQ(Line("RewardDesc"), "Your reward 0 Coins");
}

TEST_F(CoinRewards, RewardNearTheLargestBalanceStopsAtTheTop) {
  // 47 below the largest 32-bit int, so adding 500 would overflow; the balance has to stop at
  // 2147483647 instead.
  StoreManager::SET_COINS(2147483600);
  Rewards().AddCoins(500, Desc::Sharing, Kind::Coins);
  EXPECT_EQ(StoreManager::GET_COINS(), 2147483647);
}

TEST_F(CoinRewards, DelayedRatingPaysAfterTwoSecondsAndTheCloseButtonGrowsInAfterThree) {
  // The popup opens 2 s after this start, and its close button waits another three. The checks
  // fall at 1.9 s and 2.1 s around the payment, then at 4.3 s with the button still tiny and at
  // 5.7 s with it fully grown.
  ads->StartRoutine(ads->AddCoinsWithDelay(2, 50, Desc::Rating));
  Run(1.9f);
  EXPECT_EQ(StoreManager::GET_COINS(), 100);
  EXPECT_FALSE(Shown(kClaim));
  Run(0.2f);
  EXPECT_EQ(StoreManager::GET_COINS(), 150);
  ASSERT_TRUE(Shown(kClaim));
  EXPECT_EQ(Line("Desc"), "Thank you for Rating!");
  eng::Object& close = Get(kClaim + "/PopUp/CloseBtn");
  Run(2.2f);
  EXPECT_LT(close.localScale().x, 0.01f);
  Run(1.4f);
  EXPECT_NEAR(close.localScale().x, 1, 0.01f);
  EXPECT_EQ(Line("Amount/Value"), "50");  // the reward has counted up
}

TEST_F(CoinRewards, TwoDelayedRewardsBothPayAndTheLaterWritesThePopup) {
  ads->StartRoutine(ads->AddCoinsWithDelay(2, 50, Desc::Rating));
  Run(1);
  // Each routine keeps its own wait: 50 is paid at 2 s and 70 at 3 s, so at 3.5 s the wallet holds
  // 100 + 50 + 70 = 220 and the popup shows the later reward.
  ads->StartRoutine(ads->AddCoinsWithDelay(2, 70, Desc::Sharing));
  Run(2.5f);
  EXPECT_EQ(StoreManager::GET_COINS(), 220);
  EXPECT_EQ(Line("Desc"), "Thank you for Sharing!");
  EXPECT_EQ(Line("RewardDesc"), "Your reward 70 Coins");
}

// Once the reward operation has gone, the session manager no longer reaches it: a delayed
// reward and a video asked for without a callback go straight into the wallet, unthanked.
TEST_F(CoinRewards, WithoutTheRewardOperationRewardsGoStraightIntoTheWallet) {
  rt->world().Destroy(&Rewards());
  // Gives the destruction a frame to take effect before the instance is checked.
  Frame();
  ASSERT_FALSE(RewardCallbacksHandler::instance);
  ads->StartRoutine(ads->AddCoinsWithDelay(2, 50, Desc::Rating));
  Run(2.1f);
  EXPECT_EQ(StoreManager::GET_COINS(), 150);
  ads->ShowRewardVideo(40, Kind::Coins);
  ASSERT_EQ(VideosShown(), 1);
  EndVideo(true);
  EXPECT_EQ(StoreManager::GET_COINS(), 190);
  EXPECT_FALSE(Shown(kClaim));
}

TEST_F(CoinRewards, ExtraVideoWatchedPaysWithoutReopeningAndToastsTwice) {
  ads->RewardToWatchAnotherVideo = 25;
  Rewards().AddCoins(50, Desc::Rating, Kind::Coins);
  Run(3.5f);
  Tap(kClaim + "/PopUp/VideoBtn");
  ASSERT_EQ(VideosShown(), 1);
  EndVideo(true);
  Frame();
  // 100 at the start, 50 for the rating and 25 for the extra video.
  EXPECT_EQ(StoreManager::GET_COINS(), 175);
  EXPECT_FALSE(Shown(kClaim));
  const auto& toasts = platform.toast.History();
  // Checked first, because with fewer than two toasts the index size() - 2 would wrap around.
  ASSERT_GE(toasts.size(), 2u);
  EXPECT_EQ(toasts[toasts.size() - 2], "25 coins added successfully");
  EXPECT_EQ(toasts.back(), "25 Coins added successfully");
}

TEST_F(CoinRewards, ExtraVideoSkippedChangesNothing) {
  ads->RewardToWatchAnotherVideo = 25;
  Rewards().AddCoins(50, Desc::Rating, Kind::Coins);
  Tap(kClaim + "/PopUp/VideoBtn");
  EndVideo(false);
  Run(1);
  EXPECT_EQ(StoreManager::GET_COINS(), 150);
  EXPECT_TRUE(Shown(kClaim));
}

TEST_F(CoinRewards, VideoWithoutACallbackPaysItsCoinsThroughTheClaimPopup) {
  ads->ShowRewardVideo(40, Kind::Coins);
  ASSERT_EQ(VideosShown(), 1);
  EndVideo(true);
  EXPECT_EQ(StoreManager::GET_COINS(), 140);
  EXPECT_TRUE(Shown(kClaim));
  EXPECT_EQ(Line("Desc"), "Thank you for Watching!");
}

TEST_F(CoinRewards, ClaimPopupCloseButtonHidesIt) {
  Rewards().AddCoins(50, Desc::Rating, Kind::Coins);
  // The close button needs three seconds before it grows in, so the tap has to wait for it.
  Run(3.5f);
  Tap(kClaim + "/PopUp/CloseBtn");
  EXPECT_FALSE(Shown(kClaim));
}

struct RotationCase {
  std::string name;
  bool daily;
  int stored;
  std::string panels;
  int storedAfter;
};

class Rotation : public CoinRewards, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(Rotation, OnePanelPerOpeningInTurnKeptInTheStore) {
  const RotationCase& c = GetParam();
  const std::string& key = c.daily ? Dailyrewardscript::kPopupKey : Watchvideoupgradescript::kPopupKey;
  if (c.stored >= 0) Store(key, c.stored);
  // SetUp has already loaded the level once, before the key was stored. Loading again lets the
  // popup start from the stored value.
  Load(1);
  const std::string path = c.daily ? kDaily : kUpgrade;
  auto& popup = rt->Get<RotatingPanelsPopup>(path);
  EXPECT_EQ(PanelsShown(popup, path, 4, c.daily), c.panels);
  // The store keeps the panel for the next opening. Four openings of three panels starting at 0
  // take 0, 1, 2, 0 and leave 1; starting at 1 they take 1, 2, 0, 1 and leave 2. A stored 7 lies
  // past the last panel and starts again at 0.
  EXPECT_EQ(Stored(key), c.storedAfter);
  EXPECT_TRUE(ads->Sessionpopupopened);
}

// The daily popup shows the panel of every opening without hiding the earlier ones (as it was
// designed); the upgrade popup hides them first.
INSTANTIATE_TEST_SUITE_P(Rewards, Rotation,
                         ::testing::Values(RotationCase{"DailyFresh", true, -1, "0 01 012 012 ", 1},
                                           RotationCase{"DailyStoredPastThePanels", true, 7, "0 01 012 012 ", 1},
                                           RotationCase{"DailyStoredSecond", true, 1, "1 12 012 012 ", 2},
                                           RotationCase{"UpgradeFresh", false, -1, "0 1 2 0 ", 1},
                                           RotationCase{"UpgradeStoredNegative", false, -3, "0 1 2 0 ", 1}),
                         ByName);

TEST_F(CoinRewards, ClaimButtonsGrowInAfterThreeSecondsNotCountingTheMenuAd) {
  auto& daily = rt->Get<Dailyrewardscript>(kDaily);
  daily.EnableDailyrewardpopup();
  Run(1);
  // The popup's wait stands still while this is set. One second has counted, the next five do not,
  // then 1.9 s bring it to 2.9 s and another 0.2 s past the three seconds.
  ads->IsMenuadloaded = true;
  Run(5);
  EXPECT_FALSE(Shown(kDaily + "/ClaimBtn"));
  ads->IsMenuadloaded = false;
  Run(1.9f);
  EXPECT_FALSE(Shown(kDaily + "/ClaimBtn"));
  Run(0.2f);
  EXPECT_TRUE(Shown(kDaily + "/ClaimBtn"));
  EXPECT_TRUE(Shown(kDaily + "/VideoBtn"));
  // Leaves the buttons time to grow before one is tapped.
  Run(1);
  Tap(kDaily + "/ClaimBtn");
  EXPECT_FALSE(Shown(kDaily));
}

TEST_F(CoinRewards, UpgradePopupCloseLetsTheWaitingButtonGoOn) {
  auto& upgrade = rt->Get<Watchvideoupgradescript>(kUpgrade);
  EXPECT_TRUE(upgrade.Open(42));
  int calls = 0;
  ads->UpgradeSuccessEvent = [&calls] { ++calls; };
  Run(3.5f);
  Tap(kUpgrade + "/VideoBtn");
  EndVideo(true);
  Run(0.1f);
  EXPECT_FALSE(Shown(kUpgrade));
  EXPECT_EQ(calls, 1);
  // The event was used up by its first call, so this later check must find nothing waiting and
  // leave the count at 1.
  ads->UpgradeUnlockPopupCheckDone();
  EXPECT_EQ(calls, 1);
}

}  // namespace
