/*
 * Checks the page that opens after a win: its progress display, its payments and where each button
 * leads. Tests usually seed the store, Load a level, open the page with WinAndOpenPage, tap a
 * button and then compare the store, Levelnumber and the scene being loaded. A win pays 500 coins
 * as the page opens, while the stored level moves on only when the player leaves by a button. The
 * requested scene is not entered by itself; a test that wants the next round calls Load again, and
 * the store carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Levelcompletehandler.h"
#include "game/level/Levelshandler.h"
#include "tests/game/level/PagesScene.h"

namespace {

using test::PagesTest;

const std::string kPage = "Canvas/LevelComplete";
// Built from kPage, which works because constants in one source file are initialized from top to
// bottom.
const std::string kPanel = kPage + "/PopUp";

// The progress strip as letters: C completed, N next, P pending.
std::string Strip(const Levelcompletehandler& page) {
  std::string s;
  for (const auto& img : page.Alllevelimgs) {
    // Sprites are compared in this order, and one that matches none gives '?', so a wrong image
    // shows up in the failure text instead of being passed over.
    if (img->sprite == page.Completedimg) s += 'C';
    else if (img->sprite == page.Nextlevelimg) s += 'N';
    else if (img->sprite == page.Pendingimg) s += 'P';
    else s += '?';
  }
  return s;
}

// In each group of five the first four levels fill the bar by quarters: level 1 gives 0.25, level
// 3 gives 0.75, level 4 gives 1. Level 5 starts the bar at 0 again though its strip is complete,
// and level 9 looks like level 4.
struct StripCase {
  int level;
  bool bossFight;
  std::string strip;
  float bar;
};

void PrintTo(const StripCase& c, std::ostream* os) { *os << "level " << c.level; }

class CompletePageSetup : public PagesTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(CompletePageSetup, ShowsTheWayOnAndTheProgressThroughTheGroupOfFive) {
  const StripCase& c = GetParam();
  Load(c.level);
  WinAndOpenPage();
  EXPECT_EQ(Shown(kPanel + "/BossFightBtn"), c.bossFight);
  // Exactly one of the two ways on is shown: the boss button takes the place of the next button on
  // levels 4 and 9.
  EXPECT_EQ(Shown(kPanel + "/NextBtn"), !c.bossFight);
  EXPECT_EQ(Strip(Complete()), c.strip);
  EXPECT_FLOAT_EQ(Complete().FillBar->fillAmount(), c.bar);
  EXPECT_EQ(Complete().Levelnumbertext->text, "LEVEL " + std::to_string(c.level));
  // This equals what the coin video pays, not the 500 paid for the win.
  EXPECT_EQ(Complete().Rewardtext->text, "1000");
}

INSTANTIATE_TEST_SUITE_P(Levels, CompletePageSetup,
                         ::testing::Values(StripCase{1, false, "CNPP", 0.25f},
                                           StripCase{3, false, "CCCN", 0.75f},
                                           StripCase{4, true, "CCCC", 1.f},
                                           StripCase{5, false, "CCCC", 0.f},
                                           StripCase{9, true, "CCCC", 1.f}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(PagesTest, OpeningPaysTheAwardPlaysTheFanfareAndReportsThePage) {
  Store("STORECOINS", 120);
  Load(2);
  WinAndOpenPage();
  // 120 coins from the store plus the award of 500.
  EXPECT_EQ(Stored("STORECOINS"), 620);
  EXPECT_EQ(Complete().Availablecoinstext->text, "620");
  EXPECT_TRUE(Sent(AdManager::LCPage, 2));
  EXPECT_EQ(Stored("LEVELSUNLOCK"), 2);  // not passed until the player leaves
  for (const auto& star : Complete().AllStars) EXPECT_TRUE(star->activeInHierarchy());
  EXPECT_TRUE(Shown(kPanel + "/Effect"));
}

// Level 3 adds the third key to the two stored, so the meter reads 3/3. With the chest button
// there from the start, RandomTween is not scheduled.
TEST_F(PagesTest, ThirdKeyShowsTheChestButtonAtOnceWithoutTheAttentionAnimation) {
  Store("GameKeys", 2);
  Load(3);
  Hud().ShowLevelCompletePage();
  Run(1.55f);
  ASSERT_TRUE(Shown(kPage));
  EXPECT_TRUE(Shown(kPanel + "/Chest/ChestBtn"));
  EXPECT_FALSE(Complete().IsInvoking("RandomTween"));
  EXPECT_FLOAT_EQ(Complete().ChestBoxImg->fillAmount(), 1.f);
}

TEST_F(PagesTest, FewerKeysFillTheChestMeterAndWakeAButtonAfterThreeSeconds) {
  Store("GameKeys", 1);
  Load(2);
  // WinAndOpenPage would run 3 s longer and reach the moment the attention animation is due.
  // Stopping at 1.55 s leaves the timer still pending for the checks below.
  Hud().ShowLevelCompletePage();
  Run(1.55f);
  ASSERT_TRUE(Shown(kPage));
  EXPECT_FALSE(Shown(kPanel + "/Chest/ChestBtn"));
  EXPECT_TRUE(Complete().IsInvoking("RandomTween"));
  // Level 2 brings no key, so the meter stays at the one stored key out of three.
  EXPECT_NEAR(Complete().ChestBoxImg->fillAmount(), 1.f / 3.f, 1e-5f);
  // With the video button away, the next button is the only one shown to wake.
  Get(kPanel + "/VideoBtn").SetActive(false);
  Run(3.1f);
  EXPECT_TRUE(Get(kPanel + "/NextBtn").GetComponent<eng::Animator>()->enabled());
  EXPECT_FALSE(Get(kPanel + "/BossFightBtn").GetComponent<eng::Animator>()->enabled());
  EXPECT_FALSE(Get(kPanel + "/Chest/ChestBtn").GetComponent<eng::Animator>()->enabled());
}

TEST_F(PagesTest, NextLevelUnlocksItLoadsTheSceneAndReportsTheNewLevel) {
  Load(7);
  WinAndOpenPage();
  Tap(kPanel + "/NextBtn");
  EXPECT_EQ(Stored("LEVELSUNLOCK"), 8);
  EXPECT_EQ(Levelshandler::Levelnumber, 8);
  EXPECT_EQ(Loading(), "Game");
  EXPECT_FALSE(Shown(kPage));
  // The event carries the level being entered, 8, not the level 7 just won, so it must be sent
  // after the number has moved on.
  EXPECT_TRUE(Sent(AdManager::LC, 8));
}

TEST_F(PagesTest, ReplayingAnEarlierLevelLeavesTheFurthestLevelStored) {
  Load(7);
  // Written after Load on purpose: Levelnumber is already 7 by then, so the level played and the
  // furthest level differ. Next moves the first to 8 and must not pull the second down from 9.
  Store("LEVELSUNLOCK", 9);  // played again from the level list
  WinAndOpenPage();
  Tap(kPanel + "/NextBtn");
  EXPECT_EQ(Stored("LEVELSUNLOCK"), 9);
  EXPECT_EQ(Levelshandler::Levelnumber, 8);
}

TEST_F(PagesTest, BossFightButtonLeadsOnToTheNextLevelThroughTheBossCard) {
  Load(4);
  WinAndOpenPage();
  Tap(kPanel + "/BossFightBtn");
  EXPECT_EQ(Stored("LEVELSUNLOCK"), 5);
  EXPECT_TRUE(Shown("Canvas/BossFight"));
  EXPECT_EQ(Loading(), "");
  Run(1.9f);
  EXPECT_EQ(Loading(), "");
  Run(0.12f);
  EXPECT_EQ(Loading(), "Game");
  EXPECT_TRUE(Sent(AdManager::LC, 5));
}

TEST_F(PagesTest, RetryReplaysTheLevelAndPaysTheAwardAgainOnTheNextWin) {
  Load(2);
  WinAndOpenPage();
  EXPECT_EQ(Stored("STORECOINS"), 500);
  Tap(kPanel + "/RetryBtn");
  EXPECT_EQ(Loading(), "Game");
  EXPECT_EQ(Stored("LEVELSUNLOCK"), 2);
  // A retry sends the same event as moving on, but with the unchanged level 2.
  EXPECT_TRUE(Sent(AdManager::LC, 2));

  Load(Stored("LEVELSUNLOCK"));  // the reloaded level scene
  EXPECT_EQ(Levelshandler::Levelnumber, 2);
  WinAndOpenPage();
  // The store kept the first 500 through the reload, and the second win pays in full again.
  EXPECT_EQ(Stored("STORECOINS"), 1000);
}

TEST_F(PagesTest, CongratulationsOnlyAfterTheLastLevel) {
  Load(9);
  WinAndOpenPage();
  EXPECT_FALSE(Shown(kPage + "/Congratulations"));
  // The second Load replaces the whole scene, so nothing shown for level 9 is left over.
  Load(10);
  WinAndOpenPage();
  EXPECT_TRUE(Shown(kPage + "/Congratulations"));
}

TEST_F(PagesTest, CongratulationsRestartAtLevelOneKeepsCoinsAndKeys) {
  Store("GameKeys", 2);
  Store("STORECOINS", 4000);
  Load(10);
  WinAndOpenPage();
  ASSERT_EQ(Stored("STORECOINS"), 4500);
  // Level 10 also brings the new-character reveal over the page; the player goes on past it.
  ASSERT_TRUE(Shown("Canvas/NewCharacter"));
  Run(1);
  // Tap presses a point on the screen, not an object, so the reveal lying over the page has to go
  // before the restart button can be reached.
  Tap("Canvas/NewCharacter/PopUp/ContinueBtn");
  Tap(kPage + "/Congratulations/Panel/RestartBtn");
  EXPECT_EQ(Stored("LEVELSUNLOCK"), 1);
  EXPECT_EQ(Levelshandler::Levelnumber, 1);
  EXPECT_EQ(Loading(), "Game");
  EXPECT_FALSE(Shown(kPage + "/Congratulations"));
  EXPECT_FALSE(Shown(kPage));
  EXPECT_TRUE(Sent(AdManager::LC, 1));
  EXPECT_EQ(Stored("STORECOINS"), 4500);
  EXPECT_EQ(Stored("GameKeys"), 2);

  Load(Stored("LEVELSUNLOCK"));
  EXPECT_EQ(Levelshandler::Levelnumber, 1);
  // The keys shown on the HUD come from the store, so they survive the return to level 1.
  EXPECT_EQ(Hud().Keycount, 2);
}

// After the last level the congratulations panel is the page: the complete page's panel with its
// next, retry and video buttons and the social row are hidden under it, so a press where the
// next button was does nothing, and the panel's restart is the way on. The coin count stays.
TEST_F(PagesTest, OnTheLastLevelOnlyTheCongratulationsLeadsOn) {
  Store("STORECOINS", 4000);
  Load(10);
  WinAndOpenPage();
  ASSERT_TRUE(Shown(kPage + "/Congratulations"));
  // Level 10 also brings the new-character reveal over the page; the player goes on past it.
  ASSERT_TRUE(Shown("Canvas/NewCharacter"));
  Run(1);
  Tap("Canvas/NewCharacter/PopUp/ContinueBtn");
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_FALSE(Shown(kPage + "/SocialPanel"));
  EXPECT_TRUE(Shown(kPage + "/Coins"));
  // A hidden button can still be found by its path, so Tap presses the place where it would be.
  // Neither a load nor a change of the stored level may follow.
  for (const char* button : {"/NextBtn", "/RetryBtn", "/VideoBtn"}) {
    Tap(kPanel + button);
    EXPECT_EQ(Loading(), "") << button;
    EXPECT_EQ(Stored("LEVELSUNLOCK"), 10) << button;
  }
  EXPECT_EQ(VideosShown(), 0);
  Tap(kPage + "/Congratulations/Panel/RestartBtn");
  EXPECT_EQ(Stored("LEVELSUNLOCK"), 1);
  EXPECT_EQ(Loading(), "Game");
  EXPECT_EQ(Stored("STORECOINS"), 4500);
}

// A store past the last level, written after the last level or by a version with more levels,
// plays level 1, and that round counts the levels passed from 1 again.
TEST_F(PagesTest, StoredLevelPastTheEndGoesRoundAgainFromLevelOne) {
  // Any value past the tenth level counts alike. Next then stores 2 over the 11, 12 or 99, unlike
  // a replay within the levels, where the higher stored value is kept.
  for (int stored : {11, 12, 99}) {
    Load(stored);
    EXPECT_EQ(Levelshandler::Levelnumber, 1) << stored;
    WinAndOpenPage();
    EXPECT_FALSE(Shown(kPage + "/Congratulations")) << stored;
    Tap(kPanel + "/NextBtn");
    EXPECT_EQ(Stored("LEVELSUNLOCK"), 2) << stored;
    EXPECT_EQ(Levelshandler::Levelnumber, 2) << stored;
  }
}

TEST_F(PagesTest, CoinVideoPaysOneFrameAfterItWasWatched) {
  Load(2);
  WinAndOpenPage();
  Tap(kPanel + "/VideoBtn");
  ASSERT_EQ(VideosShown(), 1);
  EndVideo(true);
  // EndVideo delivers the result without running a frame, so the balance is still the 500 from the
  // win. The 1000 for the video come with the next Frame.
  EXPECT_EQ(Stored("STORECOINS"), 500);
  Frame();
  EXPECT_EQ(Stored("STORECOINS"), 1500);
  EXPECT_EQ(Complete().Availablecoinstext->text, "1500");
}

TEST_F(PagesTest, CoinVideoCutShortOrNotReadyPaysNothing) {
  Load(2);
  WinAndOpenPage();
  Tap(kPanel + "/VideoBtn");
  EndVideo(false);
  NoVideoReady();
  Tap(kPanel + "/VideoBtn");
  // A watched video would have paid within one frame, so 0.1 s is enough to show that nothing is
  // on its way.
  Run(0.1f);
  EXPECT_EQ(Stored("STORECOINS"), 500);
  ASSERT_FALSE(platform.toast.History().empty());
  EXPECT_EQ(platform.toast.History().back(), AdManager::kVideoNotReady);
}

TEST_F(PagesTest, PanelSlidesInFromAboveAndTheButtonsGrowIn) {
  Load(2);
  Hud().ShowLevelCompletePage();
  // Stops on the very frame the page appears. A fixed wait could run on into the slide and miss
  // the starting height and the near-zero button scale.
  ASSERT_TRUE(rt->StepUntil([&] { return Shown(kPage); }, 2));
  EXPECT_GT(Get(kPanel).localPosition().y, 500.f);
  EXPECT_LT(Get(kPanel + "/RetryBtn").localScale().x, 0.01f);
  Run(1.2f);
  EXPECT_NEAR(Get(kPanel).localPosition().y, 0.f, 0.01f);
  EXPECT_NEAR(Get(kPanel + "/RetryBtn").localScale().x, 1.f, 0.01f);
}

}  // namespace
