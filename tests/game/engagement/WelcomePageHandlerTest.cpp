/*
 * Takes a new player through the welcome page: reading the terms, leaving the app, claiming the
 * gift and accepting. Calling Launch() again within a case plays a later start with the same
 * prefs, which is how the cases see what was remembered.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/core/StoreManager.h"
#include "game/engagement/WelcomePageHandler.h"
#include "game/session/AdManager.h"
#include "tests/support/StartUpScene.h"

namespace {

using test::StartUp;
using WelcomePage = StartUp;

// Looks the instance up at each call, because a second Launch() brings a new page; a reference
// kept across it would point to the old one.
WelcomePageHandler& Page() { return *WelcomePageHandler::instance; }

TEST_F(WelcomePage, TheTermsAndPrivacyButtonsOpenTheirPagesAndLeaveTheWelcomeOpen) {
  Launch();
  ASSERT_TRUE(WelcomeShown());
  Page().Termsbuttonclicked();
  Page().Privacypolicyclicked();
  ASSERT_EQ(platform.links.Opened().size(), 2u);
  EXPECT_EQ(platform.links.Opened()[0], Ads().Termofserviceurl);
  EXPECT_EQ(platform.links.Opened()[1], Ads().Privacypolicyurl);
  rt->Step();
  EXPECT_TRUE(WelcomeShown());
  EXPECT_FALSE(store->HasKey(AdManager::kIsGotWelcomeGift));
}

TEST_F(WelcomePage, LeavingTheAppStoresNothingAndTheNextLaunchAsksAgain) {
  Launch();
  Page().Closeappclicked();
  EXPECT_TRUE(platform.app.QuitRequested());
  EXPECT_FALSE(store->HasKey(AdManager::kIsGotWelcomeGift));
  // Counts as a second session even though the first ended without acceptance.
  Launch();
  EXPECT_TRUE(WelcomeShown());
  EXPECT_EQ(Ads().SessionCount, 2);
}

// The claim closes the page without the player's consent; the page comes straight back, so the
// player is never left on an empty screen, and the gift is paid once.
TEST_F(WelcomePage, TheGiftIsPaidOnceAndThePageStaysUntilAccepted) {
  Launch();
  const int coins = StoreManager::GET_COINS();
  Page().claimBtnClick();
  EXPECT_EQ(StoreManager::GET_COINS(), coins + Ads().WelcomeGiftReward);
  EXPECT_GT(Ads().WelcomeGiftReward, 0);
  EXPECT_TRUE(WelcomeShown());
  ASSERT_TRUE(Page().ClaimBtn);
  EXPECT_FALSE(Page().ClaimBtn->interactable);
  Page().claimBtnClick();
  EXPECT_EQ(StoreManager::GET_COINS(), coins + Ads().WelcomeGiftReward);
  // Without acceptance no waiting time may start the game; after it, 5.5 seconds are enough.
  rt->StepSeconds(15);
  EXPECT_EQ(GameLoads(), 0);

  // A later launch shows the gift as taken.
  Launch();
  EXPECT_FALSE(Page().ClaimBtn->interactable);
  Page().Acceptbuttonclicked();
  rt->StepSeconds(5.5f);
  EXPECT_EQ(GameLoads(), 1);
  EXPECT_EQ(StoreManager::GET_COINS(), coins + Ads().WelcomeGiftReward);
}

TEST_F(WelcomePage, NeverOpensOnceAccepted) {
  Launch();
  Page().Acceptbuttonclicked();
  Launch();
  EXPECT_FALSE(WelcomeShown());
  // Even the check that reopens an unaccepted page must leave it closed now.
  Ads().CheckWelcomepageClose();
  EXPECT_FALSE(WelcomeShown());
}

}  // namespace
