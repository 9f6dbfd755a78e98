/*
 * Plays the in-level HUD through short scenes and checks what it shows, stores and reports up to
 * the moment an end page takes over. Most tests seed the store, call Load to build a fresh scene,
 * trigger one HUD action, then move time on with Frame or Run and look objects up by path. Stored
 * values have to be written before Load, because the HUD picks them up as the scene starts. The
 * last test uses the level scene instead, since it needs a walking hero.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Levelcompletehandler.h"
#include "game/level/Playercontroller.h"
#include "tests/game/level/LevelScene.h"
#include "tests/game/level/PagesScene.h"

namespace {

using test::PagesTest;

// Slot names count from 1. activeInHierarchy also demands active parents, so a key under a hidden
// HUD does not count.
int KeysShown(eng::Runtime& rt) {
  int n = 0;
  for (int i = 1; i <= 3; ++i)
    n += rt.Get("Canvas/HUD/Keys/Slot" + std::to_string(i) + "/Key").activeInHierarchy();
  return n;
}

TEST_F(PagesTest, HudShowsTheLevelStartsTheMusicAndReportsTheLevelStart) {
  Load(7);
  EXPECT_EQ(Get("Canvas/HUD/LevelRibbon/LevelText").GetComponent<eng::Text>()->text, "Level 7");
  EXPECT_TRUE(Sent(AdManager::InGame, 7));
  EXPECT_EQ(Stored("GameKeys"), 0);
  EXPECT_EQ(KeysShown(*rt), 0);
}

TEST_F(PagesTest, StoredKeysShowInTheirSlots) {
  Store("GameKeys", 2);
  Load(1);
  EXPECT_EQ(Hud().Keycount, 2);
  EXPECT_TRUE(Shown("Canvas/HUD/Keys/Slot1/Key"));
  EXPECT_TRUE(Shown("Canvas/HUD/Keys/Slot2/Key"));
  EXPECT_FALSE(Shown("Canvas/HUD/Keys/Slot3/Key"));
}

TEST_F(PagesTest, WinOnLevelThreeFliesAKeyInAndStoresItBeforeThePageOpens) {
  Load(3);
  Hud().ShowLevelCompletePage();
  // Read before any frame has run: the key is stored inside the call itself and does not depend on
  // the fly-in being played to its end.
  EXPECT_EQ(Stored("GameKeys"), 1);
  Frame();
  EXPECT_TRUE(Shown("Canvas/HUD/KeySpawn"));
  Run(1.1f);
  EXPECT_FALSE(Shown("Canvas/HUD/KeySpawn"));
  EXPECT_TRUE(Shown("Canvas/HUD/Keys/Slot1/Key"));
  EXPECT_EQ(EffectPlays("Coins"), 1);
  EXPECT_FALSE(Shown("Canvas/LevelComplete"));
  // Together with the 1.1 s above this makes about 1.55 s, so the page opens after the key has
  // landed, not along with it.
  Run(0.45f);
  EXPECT_TRUE(Shown("Canvas/LevelComplete"));
}

struct KeyCase {
  int level, keysBefore, keysAfter;
  bool flies;
};

// GoogleTest finds this by argument-dependent lookup and prints the case in words when it fails.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << "level " << c.level << " with " << c.keysBefore << " keys";
}

class KeyAward : public PagesTest, public ::testing::WithParamInterface<KeyCase> {};

// Level 6 with 2 keys ends at 3 and shows the flight; level 6 with 3 keys is already full, so the
// count stays and nothing flies. Level 4 is no multiple of three and leaves 0 keys at 0.
TEST_P(KeyAward, EveryThirdLevelAddsAKeyUpToThree) {
  const KeyCase& c = GetParam();
  Store("GameKeys", c.keysBefore);
  Load(c.level);
  Hud().ShowLevelCompletePage();
  EXPECT_EQ(Stored("GameKeys"), c.keysAfter);
  bool flew = false;
  // The flying key is hidden again once it lands, so a single look at the end would miss it. The
  // flag keeps any sighting during the 60 frames.
  for (int i = 0; i < 60; ++i, Frame()) flew = flew || Shown("Canvas/HUD/KeySpawn");
  EXPECT_EQ(flew, c.flies);
  Run(1);
  EXPECT_EQ(KeysShown(*rt), c.keysAfter);
  EXPECT_EQ(EffectPlays("Coins"), c.flies ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, KeyAward,
                         ::testing::Values(KeyCase{3, 0, 1, true}, KeyCase{6, 2, 3, true},
                                           KeyCase{4, 0, 0, false}, KeyCase{6, 3, 3, false},
                                           KeyCase{9, 3, 3, false}),
                         [](const auto& info) {
                           // Suite names must be unique, and level 6 occurs twice, so the key
                           // count is part of the name: Level6With2Keys and Level6With3Keys.
                           return "Level" + std::to_string(info.param.level) + "With" +
                                  std::to_string(info.param.keysBefore) + "Keys";
                         });

// Stars come at about 0, 0.5 and 1 s, and the page by 1.55 s. The single frame at the start puts
// each later look just past the moment a star is due.
TEST_F(PagesTest, WinShowsThreeStarsHalfASecondApartThenThePage) {
  Load(2);
  Hud().ShowLevelCompletePage();
  Frame();
  EXPECT_TRUE(Shown("Canvas/HUD/Stars/Star1"));
  EXPECT_FALSE(Shown("Canvas/HUD/Stars/Star2"));
  Run(0.5f);
  EXPECT_TRUE(Shown("Canvas/HUD/Stars/Star2"));
  EXPECT_FALSE(Shown("Canvas/HUD/Stars/Star3"));
  Run(0.5f);
  EXPECT_TRUE(Shown("Canvas/HUD/Stars/Star3"));
  EXPECT_FALSE(Shown("Canvas/LevelComplete"));
  Run(0.55f);
  EXPECT_TRUE(Shown("Canvas/LevelComplete"));
  EXPECT_EQ(EffectPlays("StarSound3"), 1);
}

TEST_F(PagesTest, RestartReloadsTheSameLevelAndSendsLevelFail) {
  Load(5);
  Tap("Canvas/HUD/RestartBtn");
  EXPECT_EQ(Loading(), "Game");
  // The stored level is what the reloaded scene will play, so leaving it at 5 is what makes this a
  // restart.
  EXPECT_EQ(Stored("LEVELSUNLOCK"), 5);
  EXPECT_TRUE(Sent(AdManager::LF, 5));
}

TEST_F(PagesTest, SkipVideoOnTheHudOpensTheSkipPageOnlyWhenEarned) {
  Load(4);
  Tap("Canvas/HUD/SkipBtn");
  ASSERT_EQ(VideosShown(), 1);
  EndVideo(false);
  Frame();
  EXPECT_FALSE(Shown("Canvas/SkipPage"));
  Tap("Canvas/HUD/SkipBtn");
  EndVideo(true);
  EXPECT_FALSE(Shown("Canvas/SkipPage"));  // the flag is taken up in the next frame
  Frame();
  EXPECT_TRUE(Shown("Canvas/SkipPage"));
}

TEST_F(PagesTest, WithoutASessionManagerTheHudButtonsDoNothingButReload) {
  // With false as third argument the scene has no ad manager at all, so the skip button has no
  // video to offer.
  Load(2, 10, false);
  Tap("Canvas/HUD/SkipBtn");
  Frame();
  EXPECT_FALSE(Shown("Canvas/SkipPage"));
  Tap("Canvas/HUD/RestartBtn");
  EXPECT_EQ(Loading(), "Game");
}

// `shown` is false only where the level played is the last one: 10 of 10, or 1 of 1. Level 11 of
// 10 plays level 1 and so shows the button.
struct SkipCase {
  int level, levels;
  bool shown;
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << "level " << c.level << " of " << c.levels; }

class SkipButtons : public PagesTest, public ::testing::WithParamInterface<SkipCase> {};

// The HUD's skip button goes as soon as an end page covers the level: under the page it would
// only show through behind the page's own bottom row.
TEST_P(SkipButtons, HiddenOnTheLastLevelOnTheHudAndTheFailPageAndUnderEitherEndPage) {
  const SkipCase& c = GetParam();
  Load(c.level, c.levels);
  EXPECT_EQ(Shown("Canvas/HUD/SkipBtn"), c.shown);
  Hud().ShowLevelFailPage();
  Frame();
  EXPECT_TRUE(Shown("Canvas/LevelFail"));
  EXPECT_EQ(Shown("Canvas/LevelFail/PopUp/SkipBtn"), c.shown);
  EXPECT_FALSE(Shown("Canvas/HUD/SkipBtn"));

  // A new scene, because the fail page already covers the first one and has hidden the HUD button.
  Load(c.level, c.levels);
  Hud().ShowLevelCompletePage();
  Run(1.6f);
  EXPECT_TRUE(Shown("Canvas/LevelComplete"));
  EXPECT_FALSE(Shown("Canvas/HUD/SkipBtn"));
}

INSTANTIATE_TEST_SUITE_P(Levels, SkipButtons,
                         ::testing::Values(SkipCase{10, 10, false}, SkipCase{9, 10, true},
                                           SkipCase{1, 10, true}, SkipCase{1, 1, false},
                                           // a stored level past the end plays level 1
                                           SkipCase{11, 10, true}, SkipCase{12, 10, true}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Of" +
                                  std::to_string(info.param.levels);
                         });

// The HUD in the level scene with a hero: the roster button halts its walk.
class HudWithHero : public test::LevelTest {};

TEST_F(HudWithHero, RosterButtonStopsTheWalkWhereTheHeroIs) {
  LoadAndFinishFirstWalk();
  Hero().Movetonextpointfunc(1);
  // Five steps are 0.1 s, far too short for the way from x = 2 to x = 8, so the hero is still
  // walking when the button is used.
  Steps(5);
  ASSERT_TRUE(Hero().Movetonextpoint);
  IngameUIhandler::Instance()->Showupgradepage();
  EXPECT_FALSE(Hero().Movetonextpoint);
  eng::Vec3 at = Hero().object().position();
  // At checkpoint C1's speed of 3 a hero still walking would cover 1.2 units in these 0.4 s, well
  // beyond the 0.05 allowed below.
  Steps(20);
  EXPECT_NEAR(Hero().object().position().x, at.x, 0.05f);
}

}  // namespace
