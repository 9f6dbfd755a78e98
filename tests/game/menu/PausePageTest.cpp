/*
 * Checks that the pause page stops and restarts game time in a running level. Opening it sets the
 * time scale to 0, which holds both the hero's walk and a delayed call; continuing or retrying
 * sets it back to 1.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/menu/PausePage.h"
#include "game/level/Playercontroller.h"
#include "tests/game/level/LevelScene.h"
#include "tests/support/Recorder.h"

namespace {

// The level scene with the pause page and a timer that pings once, a second after it is set.
class Pause : public test::LevelTest {
 protected:
  void LoadWalking() {
    Load(R"({"name": "PausePage", "prefab": "prefabs/ui/PausePage"},
            {"name": "Timer", "components": [{"type": "Recorder", "label": "timer"}]})");
    ASSERT_TRUE(rt->StepUntil([] { return Playercontroller::Obj && Playercontroller::Obj->Movetonextpoint; },
                              2, 0.02f));
    Steps(5);
    // Set only after the walk is under way, so the timer's second starts here and not at loading.
    timer().Invoke("Ping", 1);
  }
  PausePage& page() { return rt->Get<PausePage>("PausePage"); }
  test::Recorder& timer() { return rt->Get<test::Recorder>("Timer"); }
  float HeroX() { return Hero().object().position().x; }
};

TEST_F(Pause, OpeningFreezesTheHerosWalkAndDelayedCallsAndClosingResumesThem) {
  LoadWalking();
  Run(0.5f);
  const float before = HeroX();
  page().Open();
  EXPECT_TRUE(rt->Get("PausePage").activeSelf());
  EXPECT_EQ(rt->world().time().timeScale, 0.f);

  // Three seconds of frames would be ample for the timer's remaining half second if delayed calls
  // ignored the time scale. Movetonextpoint stays true because the walk is suspended, not
  // cancelled.
  Run(3);
  EXPECT_FLOAT_EQ(HeroX(), before);
  EXPECT_EQ(timer().pings, 0);
  EXPECT_TRUE(Hero().Movetonextpoint);

  page().ContinueTheGame();
  EXPECT_FALSE(rt->Get("PausePage").activeSelf());
  EXPECT_EQ(rt->world().time().timeScale, 1.f);
  Run(0.2f);
  EXPECT_GT(HeroX(), before);
  EXPECT_EQ(timer().pings, 0);  // 0.3 s of its second are left
  // The timer has now used 0.5 + 0.2 + 0.4 = 1.1 s of unpaused time, so it has fired exactly once.
  Run(0.4f);
  EXPECT_EQ(timer().pings, 1);
}

TEST_F(Pause, RetryWithoutAPageManagerStillUnpauses) {
  LoadWalking();
  page().Open();
  // The scene holds no page manager to carry out the retry. The page must still close and restore
  // the time scale, or the level would stay frozen.
  page().Retry();
  EXPECT_FALSE(rt->Get("PausePage").activeSelf());
  EXPECT_EQ(rt->world().time().timeScale, 1.f);
}

}  // namespace
