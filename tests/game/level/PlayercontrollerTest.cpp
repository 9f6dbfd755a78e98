/*
 * Drives the hero of a loaded level scene through walks, reactions, deaths and the exit. A typical
 * case stores a level, adds zones or pieces as JSON, lets the first walk finish, then sends the
 * hero on with Movetonextpointfunc or calls a reaction directly. Results are read from public
 * fields, the animator state, counted vibrations and voice clips, and the pending fail page call.
 * Playercontroller::Isdead, Obj and Devkeys are statics, so they belong to no single fixture.
 * Simulated time is stepped explicitly, which lets the tests pin delays between two moments.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "game/level/Camfollow.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Playercontroller.h"
#include "game/level/Pointhandler.h"
#include "tests/game/level/LevelScene.h"

namespace {

// A trigger zone of one unit at the height of the hero's box, at x on the level's floor.
std::string Zone(const std::string& name, const std::string& tag, float x) {
  // Returns one JSON object without a trailing comma, so a caller that wants several zones must
  // join them with "," itself.
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
         std::to_string(x) + R"(, 0.75], "components": [{"type": "BoxCollider2D", "isTrigger": true}]})";
}

// Gives the tests short names for the hero's animation state, its checkpoint list and the fail
// page. The page counts as pending while its delayed ShowLevelFailPage call is still queued, so no
// test has to wait for the page to open.
class TheHero : public test::LevelTest {
 protected:
  std::string State() { return Hero().Playeranim->currentState(); }
  bool FailPagePending() { return IngameUIhandler::Instance()->IsInvoking("ShowLevelFailPage"); }
  Pointhandler& Points() { return *Pointhandler::Obj; }
};

TEST_F(TheHero, LevelOneAcceleratesLaterWalksOtherLevelsKeepTheCheckpointSpeed) {
  struct Case {
    int level;
    bool accelerates;
  };
  // Ten steps make 0.2 s, so level 1 should reach 1.5 * 0.2 = 0.3. The 200 further steps add 4 s,
  // long enough to reach 6 if the speed had no ceiling. Levels 2 and 3 must already show the full
  // 3 at the first reading.
  for (Case c : {Case{1, true}, Case{2, false}, Case{3, false}}) {
    StoreLevel(c.level);
    LoadAndFinishFirstWalk();
    EXPECT_EQ(Hero().Speedvalue, 0.f);
    Hero().Movetonextpointfunc(1);
    Steps(10);
    if (c.accelerates) {
      EXPECT_NEAR(Hero().Speedvalue, 1.5f * 0.2f, 1e-4f) << c.level;
      Steps(200);  // 1.5 units/s per second never passes the checkpoint's 3
      EXPECT_LE(Hero().Speedvalue, 3.f);
    } else {
      EXPECT_EQ(Hero().Speedvalue, 3.f) << c.level;
    }
  }
}

TEST_F(TheHero, FirstWalkOfLevelOneIsAtConstantSpeed) {
  Load();
  // The first walk starts by itself some time after loading, so the test waits for Movetonextpoint
  // instead of counting frames. Obj is checked first because the hero may not exist yet.
  ASSERT_TRUE(rt->StepUntil([] { return Playercontroller::Obj && Playercontroller::Obj->Movetonextpoint; },
                            2, 0.02f));
  // Three steps at the later acceleration of 1.5 would give only 0.09, so an exact 2 shows that
  // this walk does not build up speed.
  Steps(3);
  EXPECT_EQ(Hero().Speedvalue, 2.f);
}

TEST_F(TheHero, CheckpointPastTheListLeavesTheHeroAsItIs) {
  StoreLevel(2);
  LoadAndFinishFirstWalk();
  // The bad index is tried both standing and in mid-walk. Checkpoint 2 is still valid on this
  // level, so 3 is the first index past the list. The route, the target and the walk count are
  // captured beforehand and must come through each call unchanged.
  for (bool walking : {false, true}) {
    if (walking) {
      Hero().Movetonextpointfunc(1);
      Steps(5);
    }
    const auto path = Hero().Path;
    const int walks = Points().Currentindexvalue;
    eng::Object* target = Hero().Nextpoint.get();
    for (int k : {3, 4, 99}) {
      Hero().Movetonextpointfunc(k);
      EXPECT_EQ(Hero().Path, path) << k;
      EXPECT_EQ(Hero().Nextpoint.get(), target) << k;
      EXPECT_EQ(Hero().Movetonextpoint, walking) << k;
      EXPECT_EQ(Points().Currentindexvalue, walks) << k;
    }
  }
}

TEST_F(TheHero, CheckpointWithOnlyInactiveWaypointsLeavesItStanding) {
  StoreLevel(2);
  LoadAndFinishFirstWalk();
  const eng::Vec3 place = Hero().object().position();
  Hero().Movetonextpointfunc(2);
  // Inactive waypoints are left out of the route, so the path is empty. The position is compared
  // exactly after 20 steps, which means even a small drift would fail.
  EXPECT_TRUE(Hero().Path.empty());
  Steps(20);
  EXPECT_EQ(Hero().object().position(), place);
}

TEST_F(TheHero, TwoDeadlyContactsInOneStepGiveOneDeath) {
  StoreLevel(2);
  // Both zones share the same place, so the hero's box enters them in the same step and two deaths
  // compete. One vibration and one scream show that the second contact found the hero already
  // dead.
  LoadAndFinishFirstWalk(Zone("Lava", "Lava", 5) + "," + Zone("Bomb", "Bomb", 5));
  Hero().Movetonextpointfunc(1);
  ASSERT_TRUE(rt->StepUntil([] { return Playercontroller::Isdead; }, 3, 0.02f));
  Run(1);
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_EQ(VoicePlays("Scream"), 1);
  EXPECT_EQ(State(), "Die");
  EXPECT_TRUE(FailPagePending());
  // Dead, it walks no further.
  EXPECT_LT(Hero().object().position().x, 6.f);
}

TEST_F(TheHero, RepeatedScareRestartsTheWaitForItsSound) {
  StoreLevel(2);
  LoadAndFinishFirstWalk();
  Hero().SetPlayerAnim("Scare");
  Run(0.4f);
  Hero().SetPlayerAnim("Scare");
  // This point is 1.06 s after the first call but only 0.66 s after the second. Silence here means
  // the first wait was dropped, and the sound at 0.76 s means the second ran its full length. The
  // last second of running rules out a late duplicate.
  Run(0.66f);
  EXPECT_EQ(VoicePlays("Scare"), 0);
  Run(0.1f);
  EXPECT_EQ(VoicePlays("Scare"), 1);
  Run(1);
  EXPECT_EQ(VoicePlays("Scare"), 1);
}

TEST_F(TheHero, HappyZoneIsSilentButAHappyReactionSpeaks) {
  StoreLevel(2);
  LoadAndFinishFirstWalk(Zone("Joy", "Happy", 5));
  Hero().Movetonextpointfunc(1);
  // The zone sets the Happy animation without its voice, while SetPlayerAnim queues the clip as
  // well. The two readings below place that clip between 0.45 and 0.55 s after the call.
  ASSERT_TRUE(rt->StepUntil([&] { return State() == "Happy"; }, 3, 0.02f));
  Run(1);
  EXPECT_EQ(VoicePlays("Happy"), 0);
  Hero().SetPlayerAnim("Happy");
  Run(0.45f);
  EXPECT_EQ(VoicePlays("Happy"), 0);
  Run(0.1f);
  EXPECT_EQ(VoicePlays("Happy"), 1);
}

TEST_F(TheHero, DeathVibratesUnlessTheSwitchIsStoredOn) {
  struct Case {
    const char* stored;  // nullptr: absent
    int vibrations;
  };
  // Only the exact text "On" silences the vibration; "on" in lower case does not. The absent case
  // has to come first, because a value written by one case stays in the store for the next.
  // Vibrations also add up over the loop, hence the difference from `before`.
  for (Case c : {Case{nullptr, 1}, Case{"Off", 1}, Case{"On", 0}, Case{"on", 1}}) {
    int before = Vibrations();
    if (c.stored) store->SetString("Vibratestatus", c.stored);
    StoreLevel(2);
    LoadAndFinishFirstWalk(Zone("Lava", "Lava", 5));
    Hero().Movetonextpointfunc(1);
    ASSERT_TRUE(rt->StepUntil([] { return Playercontroller::Isdead; }, 3, 0.02f));
    EXPECT_EQ(Vibrations() - before, c.vibrations) << (c.stored ? c.stored : "absent");
    if (c.vibrations) {
      EXPECT_EQ(platform.vibration.Calls().back().milliseconds, 1000);
    }
  }
}

TEST_F(TheHero, LaserKillsWithAScareAndTheShockAlone) {
  StoreLevel(2);
  LoadAndFinishFirstWalk();
  // A laser death takes its own route: the Scare animation and the Shock clip, with neither the
  // scream nor the vibration of a deadly zone. The fail page is still queued. The second hit below
  // finds a dead hero and must not play the clip again.
  Hero().LaserHit();
  EXPECT_TRUE(Playercontroller::Isdead);
  Run(1);
  EXPECT_EQ(State(), "Scare");
  EXPECT_EQ(VoicePlays("Shock"), 1);
  EXPECT_EQ(VoicePlays("Scream"), 0);
  EXPECT_EQ(Vibrations(), 0);
  EXPECT_TRUE(FailPagePending());
  Hero().LaserHit();
  Run(0.1f);
  EXPECT_EQ(VoicePlays("Shock"), 1);
}

TEST_F(TheHero, ExitWinsOnceStopsTheHeroAndKeepsItOutOfLaterHazards) {
  StoreLevel(2);
  // The Drop waits at height 10, out of the hero's way, until the test moves it. It carries the
  // Lava tag, which kills on contact in the other tests.
  LoadAndFinishFirstWalk(Zone("Exit", "Finish", 5) + "," +
                         R"({"name": "Drop", "tag": "Lava", "position": [5, 10],
                             "components": [{"type": "BoxCollider2D", "isTrigger": true}]})");
  EXPECT_FALSE(Get("Camera/Celebration").activeSelf());
  Hero().Movetonextpointfunc(1);
  ASSERT_TRUE(rt->StepUntil([&] { return Hero().Stopnow; }, 3, 0.02f));
  const eng::Vec3 caught = Hero().object().position();
  EXPECT_TRUE(Get("Camera/Celebration").activeSelf());
  // The exit switches its own collider off once it has caught the hero, so it cannot trigger a
  // second win.
  EXPECT_FALSE(rt->Get<eng::Collider2D>("Exit").enabled());
  Run(0.5f);
  EXPECT_EQ(Hero().object().position(), caught);
  EXPECT_EQ(State(), "Finish");

  // A drop landing on the hero in the exit zone does not turn the win into a loss.
  Get("Drop").SetPosition(caught + eng::Vec3{0, 0.75f, 0});
  Run(0.5f);
  EXPECT_FALSE(Playercontroller::Isdead);
  EXPECT_FALSE(FailPagePending());
  EXPECT_EQ(Vibrations(), 0);
}

TEST_F(TheHero, StandingOnAMovingPieceCarriesTheHeroThroughOneHolder) {
  StoreLevel(2);
  LoadAndFinishFirstWalk(R"({"name": "Lift", "tag": "pin", "position": [2, 0.75],
      "components": [{"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0},
                     {"type": "BoxCollider2D", "isTrigger": true}]})");
  eng::Object& lift = Get("Lift");
  Steps(10);
  // The hero is not parented to the lift directly: a holder named PlayerParent sits between them.
  // The lift must have exactly one child both now and after further contact, otherwise holders
  // would pile up while the hero stands there.
  ASSERT_NE(Hero().object().parent(), nullptr);
  EXPECT_EQ(Hero().object().parent()->name, "PlayerParent");
  EXPECT_EQ(Hero().object().parent()->parent(), &lift);
  EXPECT_EQ(lift.ChildCount(), 1u);
  const eng::Vec3 before = Hero().object().position();
  lift.SetPosition(lift.position() + eng::Vec3{0, 2, 0});
  Steps(3);
  // The lift is moved by 2 units in one go, and the hero must have moved by the same 2 units,
  // apart from a small tolerance.
  EXPECT_LT(eng::Distance(Hero().object().position(), before + eng::Vec3{0, 2, 0}), 1e-4f);
  EXPECT_EQ(lift.ChildCount(), 1u);
}

TEST_F(TheHero, FKeySkipsToTheNextCheckpointOnlyWithTheDevelopmentKeys) {
  struct Case {
    bool devKeys;
    int walks;  // checkpoints walked after the press
  };
  // The first walk leaves the count at 1. With the development keys, F starts the next walk and
  // makes it 2; without them, the press changes nothing and the hero stays standing.
  for (Case c : {Case{false, 1}, Case{true, 2}}) {
    SCOPED_TRACE(c.devKeys ? "--dev-keys" : "a player's run");
    Playercontroller::Devkeys = c.devKeys;
    StoreLevel(2);
    LoadAndFinishFirstWalk();
    ASSERT_EQ(Points().Currentindexvalue, 1);
    rt->world().Get<eng::Input>()->FeedKeyDown(eng::Key::F);
    Steps(3);
    EXPECT_EQ(Points().Currentindexvalue, c.walks);
    EXPECT_EQ(Hero().Movetonextpoint, c.devKeys);
    // Devkeys is static and would otherwise stay on for whatever test runs next.
    Playercontroller::Devkeys = false;
  }
}

TEST_F(TheHero, GasKillsAFifthOfASecondAfterTheFirstPuffAndTheCloudGoes) {
  StoreLevel(2);
  // A cloud below the hero's standing place, puffing straight up into its box.
  LoadAndFinishFirstWalk(R"({"name": "Gas", "position": [2, -1.5],
      "components": [{"type": "ParticleSystem", "startSpeed": 6, "startLifetime": 2,
                      "rateOverTime": 60, "angle": 0, "radius": 0.05, "startSize": 0.1,
                      "collision": true, "collisionMode": 1, "playOnAwake": false},
                     {"type": "GasPoison"}]})");
  // The handle turns false once the object is destroyed, so it can be tested at the end, when a
  // plain reference would dangle.
  eng::Handle<eng::Object> gas(&Get("Gas"));
  ASSERT_FALSE(Hero().burnStarted);
  gas->GetComponent<eng::ParticleSystem>()->Play();
  ASSERT_TRUE(rt->StepUntil([&] { return Hero().burnStarted; }, 2, 0.02f));
  EXPECT_FALSE(Playercontroller::Isdead);
  EXPECT_EQ(Hero().gasObj.get(), gas.get());
  // Times count from the first puff: alive with one hit at 0.1 s, dead at 0.22 s, cloud gone by
  // 1.27 s. Emission stops at death, before the object is destroyed. The hit count stays at 1
  // however many particles arrive.
  Run(0.1f);
  EXPECT_EQ(Hero().hits, 1);
  EXPECT_FALSE(Playercontroller::Isdead);
  Run(0.12f);
  EXPECT_TRUE(Playercontroller::Isdead);
  ASSERT_TRUE(gas);
  EXPECT_FALSE(gas->GetComponent<eng::ParticleSystem>()->isEmitting());
  Run(1.05f);
  EXPECT_FALSE(gas);
  EXPECT_EQ(Hero().hits, 1);
}

}  // namespace
