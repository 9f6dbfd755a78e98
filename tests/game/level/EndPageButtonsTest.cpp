#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/UiPointer.h"
#include "game/core/Buttoninteractionscript.h"
#include "game/level/IngameUIhandler.h"
#include "tests/game/level/PagesScene.h"

namespace {

using test::PagesTest;

constexpr eng::Vec2 kScreen{1080, 1920};

class EndPageButtons : public PagesTest {
 protected:
  // Opens the fail page; its attention pulse starts 3 s later, after these tests.
  void Die(int level) {
    Load(level);
    Hud().Invoke("ShowLevelFailPage", 2);
    Run(3.3f);  // open, panel and buttons settled
    ASSERT_TRUE(Shown("Canvas/LevelFail"));
  }
  // The finger goes down on the button and comes up off it, so the button pops without acting.
  void PressOnly(const std::string& path) {
    eng::Vec3 at = Get(path).position();
    eng::UiPointer& pointer = eng::UiPointer::Of(rt->world());
    pointer.Press({at.x + kScreen.x / 2, at.y + kScreen.y / 2}, kScreen);
    pointer.Release({5, 5}, kScreen);
  }
  // The largest width the button reaches over the next `seconds`.
  float PeakScale(const std::string& path, float seconds) {
    float peak = 0;
    for (float t = 0; t < seconds; t += 0.01f) {
      rt->Step(1, 0.01f);
      peak = std::max(peak, Get(path).localScale().x);
    }
    return peak;
  }
};

TEST_F(EndPageButtons, EveryButtonOfBothEndPagesPops) {
  Load(3);
  for (const char* path : {"Canvas/LevelComplete/PopUp/NextBtn", "Canvas/LevelComplete/PopUp/RetryBtn",
                           "Canvas/LevelComplete/PopUp/VideoBtn", "Canvas/LevelComplete/PopUp/MoreGamesBtn",
                           "Canvas/LevelComplete/PopUp/BossFightBtn", "Canvas/LevelComplete/PopUp/Chest/ChestBtn",
                           "Canvas/LevelFail/PopUp/RetryBtn", "Canvas/LevelFail/PopUp/SkipBtn",
                           "Canvas/LevelFail/PopUp/VideoBtn"})
    EXPECT_NE(Get(path).GetComponent<Buttoninteractionscript>(), nullptr) << path;
}

TEST_F(EndPageButtons, APressPopsTheButtonAndClicksOnlyTheFirstTime) {
  Load(3);
  WinAndOpenPage();
  // The retry button has no attention pulse of its own, which would drive its scale instead.
  const std::string retry = "Canvas/LevelComplete/PopUp/RetryBtn";
  ASSERT_EQ(Get(retry).localScale().x, 1);
  int before = EffectPlays("Button");
  PressOnly(retry);
  float peak = PeakScale(retry, 0.2f);
  EXPECT_GT(peak, 1.1f);
  EXPECT_LT(peak, 1.5f);
  EXPECT_EQ(Get(retry).localScale().x, 1) << "back at its size";
  EXPECT_EQ(EffectPlays("Button"), before + 1);

  PressOnly(retry);
  EXPECT_GT(PeakScale(retry, 0.2f), 1.1f);
  EXPECT_EQ(EffectPlays("Button"), before + 1) << "later presses only pop";
}

TEST_F(EndPageButtons, QuickPressesAndASwitchOffLeaveTheButtonAtItsSize) {
  Die(2);
  const std::string retry = "Canvas/LevelFail/PopUp/RetryBtn";
  for (int i = 0; i < 4; ++i) {
    PressOnly(retry);
    rt->Step(2, 0.01f);  // mid-pop
  }
  rt->StepSeconds(0.3f, 0.01f);
  EXPECT_EQ(Get(retry).localScale().x, 1);

  PressOnly(retry);
  rt->Step(3, 0.01f);
  Get(retry).SetActive(false);
  EXPECT_EQ(Get(retry).localScale(), (eng::Vec3{1, 1, 1}));
  Get(retry).SetActive(true);
  rt->StepSeconds(0.3f, 0.01f);
  EXPECT_EQ(Get(retry).localScale(), (eng::Vec3{1, 1, 1}));
}

TEST_F(EndPageButtons, ThePopRunsOnGameTimeSoThePauseHoldsIt) {
  Die(2);
  const std::string skip = "Canvas/LevelFail/PopUp/SkipBtn";
  rt->time().timeScale = 0;
  PressOnly(skip);
  EXPECT_EQ(PeakScale(skip, 0.3f), 1) << "nothing moves while the game stands still";
  rt->time().timeScale = 1;
  EXPECT_GT(PeakScale(skip, 0.2f), 1.1f);
  EXPECT_EQ(Get(skip).localScale().x, 1);
}

}  // namespace
