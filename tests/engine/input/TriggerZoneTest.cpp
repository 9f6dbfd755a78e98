/*
 * Moves a sphere through a trigger box and checks the enter and exit events both sides receive.
 * The probes write to the shared InputJournal, which SetUp clears before loading the scene.
 * Overlap is tested as time advances, so a move or switch shows in the journal only after a Step.
 * The objects have no rigid bodies; they are moved through their transforms.
 */
#include <gtest/gtest.h>

#include "engine/input/Collider3D.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/input/InputProbe.h"

using eng::Runtime;
using test::InputJournal;
using Lines = std::vector<std::string>;

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

class TriggerZone : public ::testing::Test {
 protected:
  void SetUp() override {
    InputJournal().clear();
    rt.LoadSceneJson(R"({"objects": [
      {"name": "Zone", "components": [{"type": "BoxCollider3D", "size": [2, 2, 1], "isTrigger": true},
        {"type": "TouchProbe", "label": "Zone"}]},
      {"name": "Hero", "tag": "Player", "position": [-5, 0], "components": [
        {"type": "SphereCollider3D", "radius": 0.5}, {"type": "TouchProbe", "label": "Hero"}]},
      {"name": "Crate", "position": [-5, 0], "components": [{"type": "BoxCollider3D"}]}]})");
  }
  // Runs one frame per quarter unit, so the Hero cannot jump over the Zone. The step of 0.25 is
  // exact in binary, so from -5 it stops exactly at 0. It only walks towards larger x.
  void WalkHeroTo(float x) {
    eng::Object& hero = rt.Get("Hero");
    while (hero.position().x < x) {
      hero.Translate({0.25f, 0, 0});
      rt.Step(1, kStep);
    }
  }
  eng::Collider3D& heroArea() { return *rt.Get("Hero").GetComponent<eng::Collider3D>(); }
  Runtime rt;
};

TEST_F(TriggerZone, MovingAreaEntersOnceAndLeavesWhenDisabled) {
  // The Zone reaches x -1 and the Hero's radius is 0.5, so contact begins at x -1.5. The further
  // frames inside must add no second enter.
  WalkHeroTo(0);
  rt.Step(5, kStep);
  EXPECT_EQ(InputJournal(), (Lines{"Zone.enter:Hero", "Hero.enter:Zone"}));
  // Disabling the collider leaves both objects active, so both hear the exit. Enabling it again in
  // place counts as a new enter.
  heroArea().SetEnabled(false);
  rt.Step(3, kStep);
  heroArea().SetEnabled(true);
  rt.Step(3, kStep);
  EXPECT_EQ(InputJournal(), (Lines{"Zone.enter:Hero", "Hero.enter:Zone", "Zone.exit:Hero",
                                   "Hero.exit:Zone", "Zone.enter:Hero", "Hero.enter:Zone"}));
}

TEST_F(TriggerZone, LeavingByMovingAwayOrByDeactivationSendsExit) {
  WalkHeroTo(0);
  // Contact ends past x 1.5, well before the walk stops at 3.
  WalkHeroTo(3);
  EXPECT_EQ(InputJournal().back(), "Hero.exit:Zone");
  InputJournal().clear();
  rt.Get("Hero").SetPosition({0, 0, 0});
  rt.Step(1, kStep);
  rt.Get("Zone").SetActive(false);
  rt.Step(1, kStep);
  // The inactive zone is not told; the hero is.
  EXPECT_EQ(InputJournal(), (Lines{"Zone.enter:Hero", "Hero.enter:Zone", "Hero.exit:Zone"}));
}

TEST_F(TriggerZone, AreasThatAreNoTriggersPassThroughEachOtherSilently) {
  rt.Get("Zone").SetActive(false);
  // The Crate now spans -5.7 to -4.7 and overlaps the Hero at -5. Neither is a trigger, and the
  // one trigger in the scene is off.
  rt.Get("Crate").SetPosition({-5.2f, 0, 0});
  rt.Step(3, kStep);
  EXPECT_TRUE(InputJournal().empty());
}

TEST_F(TriggerZone, PausedTimeRunsNoTriggerTests) {
  rt.time().timeScale = 0;
  rt.Get("Hero").SetPosition({0, 0, 0});
  // Frames still run while paused, but the overlap at the origin goes unnoticed until time moves
  // again.
  rt.Step(3, kStep);
  EXPECT_TRUE(InputJournal().empty());
  rt.time().timeScale = 1;
  rt.Step(1, kStep);
  // One enter for each side, on the first frame after the pause.
  EXPECT_EQ(InputJournal().size(), 2u);
}

}  // namespace
