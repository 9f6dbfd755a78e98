/*
 * Checks the page that opens after a death and its three ways on: retry, skip by video, and coins
 * by video. Die brings a level to the settled page, and the tests then tap buttons and end videos
 * by hand. An earned skip passes through the skip page and stores the next level only after a
 * delay, while coins are paid as soon as the video ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/core/UpdateMyCoins.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Levelfailhandler.h"
#include "game/level/Levelshandler.h"
#include "game/level/SkipLevel.h"
#include "tests/game/level/PagesScene.h"

namespace {

using test::PagesTest;

const std::string kPage = "Canvas/LevelFail";
const std::string kPanel = kPage + "/PopUp";

class FailPage : public PagesTest {
 protected:
  // Loads `level` and opens the fail page as the HUD does after a death.
  void Die(int level) {
    Load(level);
    Hud().Invoke("ShowLevelFailPage", 2);
    // Just past the 2 s delay given to Invoke. A failed ASSERT below leaves only this helper, and
    // the calling test goes on.
    Run(2.05f);
    ASSERT_TRUE(Shown(kPage));
    Run(1.2f);  // panel and buttons settled
  }
};

TEST_F(FailPage, OpensTwoSecondsAfterTheDeathWithTheFailMusicAndReportsThePage) {
  // Die is not used here, as it would run past the opening: the page is closed at 1.9 s and open
  // at 2.05 s.
  Load(4);
  Hud().Invoke("ShowLevelFailPage", 2);
  Run(1.9f);
  EXPECT_FALSE(Shown(kPage));
  Run(0.15f);
  EXPECT_TRUE(Shown(kPage));
  EXPECT_TRUE(Sent(AdManager::LFPage, 4));
  EXPECT_TRUE(Fail().IsInvoking("RandomTween"));
}

TEST_F(FailPage, RetryReloadsTheSameLevelAndSendsLevelFail) {
  Die(6);
  Tap(kPanel + "/RetryBtn");
  EXPECT_EQ(Loading(), "Game");
  EXPECT_EQ(Stored("LEVELSUNLOCK"), 6);
  EXPECT_TRUE(Sent(AdManager::LF, 6));
}

TEST_F(FailPage, EarnedSkipFromLevelSevenLoadsLevelEightTwoSecondsAfterTheSkipPage) {
  Die(7);
  Tap(kPanel + "/SkipBtn");
  ASSERT_EQ(VideosShown(), 1);
  EndVideo(true);
  Frame();
  ASSERT_TRUE(Shown("Canvas/SkipPage"));
  Run(1.9f);
  EXPECT_EQ(Loading(), "");
  EXPECT_EQ(Stored("LEVELSUNLOCK"), 7);
  // Stops on the frame the store changes, so the skip falls between 1.9 and about 2.05 s after the
  // page opened.
  ASSERT_TRUE(rt->StepUntil([&] { return Stored("LEVELSUNLOCK") == 8; }, 0.15f));
  EXPECT_EQ(Levelshandler::Levelnumber, 8);
  EXPECT_EQ(Loading(), "Game");
}

TEST_F(FailPage, SkipCutShortChangesNothing) {
  Die(7);
  Tap(kPanel + "/SkipBtn");
  EndVideo(false);
  // Longer than the skip page's two seconds, so a skip wrongly started would have shown itself.
  Run(2.5f);
  EXPECT_FALSE(Shown("Canvas/SkipPage"));
  EXPECT_EQ(Stored("LEVELSUNLOCK"), 7);
  EXPECT_EQ(Loading(), "");
}

TEST_F(FailPage, SkipPageOpenedTwiceSkipsOneLevel) {
  Die(3);
  SkipLevel::Instance()->Open();
  Run(1);
  SkipLevel::Instance()->Open();
  // By now two separate timers would both have run out and led to level 5; one skip gives 4.
  Run(2.1f);
  EXPECT_EQ(Stored("LEVELSUNLOCK"), 4);
}

TEST_F(FailPage, TwoCoinVideosAddTwoThousandAndShowEachAtOnce) {
  Store("STORECOINS", 300);
  Die(2);
  EXPECT_EQ(Fail().CoinsText->text, "300");
  for (int expected : {1300, 2300}) {
    Tap(kPanel + "/VideoBtn");
    EndVideo(true);
    // Read before any frame: unlike on the complete page, the coins come with the video's result,
    // and only the Isvideowatched flag waits for the next frame.
    EXPECT_EQ(Stored("STORECOINS"), expected);
    EXPECT_EQ(Fail().CoinsText->text, std::to_string(expected));
    EXPECT_TRUE(Fail().Isvideowatched);
    Frame();
    EXPECT_FALSE(Fail().Isvideowatched);
  }
  EXPECT_EQ(VideosShown(), 2);
}

TEST_F(FailPage, CoinVideoRefreshesTheLevelCoinLabel) {
  Load(2);
  // A coin label elsewhere in the scene, as the level's top bar may carry.
  auto* label = Get("Canvas/HUD").AddComponent<UpdateMyCoins>();
  label->CoinsTxt = Get("Canvas/HUD/LevelRibbon/LevelText").GetComponent<eng::Text>();
  // The fail page is given no link to this label; it is reached through the static Obj, which must
  // point at the one just added.
  ASSERT_EQ(UpdateMyCoins::Obj.get(), label);
  Fail().Open();
  Fail().Watchvideofunc();
  EndVideo(true);
  EXPECT_EQ(label->CoinsTxt->text, "1000");
}

TEST_F(FailPage, CoinVideoCutShortPaysNothing) {
  Die(2);
  Tap(kPanel + "/VideoBtn");
  EndVideo(false);
  EXPECT_EQ(Stored("STORECOINS", 0), 0);
}

}  // namespace
