/*
 * Builds small JSON levels around one creature named "C" and checks how it swims, what kills it,
 * which effect it shows and when it kills the hero. Group, Creature and Dropping each return one
 * JSON object; a test joins them with commas and passes the text to LoadAndFinishFirstWalk, which
 * must come before the creature is looked up. Path tests then call SetPath with an index into
 * WayPoints and let time run, while the others let bodies touch.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/hazards/AngryFishControler.h"
#include "game/hazards/CrocodileControler.h"
#include "game/hazards/SharkControler.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Playercontroller.h"
#include "tests/game/level/LevelScene.h"

namespace {

// A waypoint group "G<i>" of speed `speed` through the given points (as JSON pairs).
std::string Group(const std::string& name, float speed, std::initializer_list<std::string> points) {
  // Children are named W0, W1 and so on in the order given, with a comma before each but the
  // first, so an empty list still gives a valid empty array.
  std::string kids;
  int i = 0;
  for (const auto& p : points) {
    if (!kids.empty()) kids += ", ";
    kids += R"({"name": "W)" + std::to_string(i++) + R"(", "position": )" + p + "}";
  }
  return R"({"name": ")" + name + R"(", "components": [{"type": "Checkpoint", "Assignspeedtoplayer": )" +
         std::to_string(speed) + R"(}], "children": [)" + kids + "]}";
}

// A creature of `type` at `at` with a one-unit trigger body, a kinematic body and two hidden
// effect children: "Fx" (its burn or blast, the crocodile's smoke) and "Blood"; `fields` go
// into its component.
std::string Creature(const std::string& type, const std::string& at, const std::string& fields = "") {
  // The object must stay named "C" at the top level, because its effect references are the paths
  // "C/Fx" and "C/Blood". The crocodile takes "Fx" through SmokeEffect, the other types through
  // Effect. `at` and `fields` are pasted in as raw JSON, and `fields` needs no leading comma.
  return R"({"name": "C", "tag": "Shark", "position": )" + at + R"(, "components": [
      {"type": "Rigidbody2D", "bodyType": 1},
      {"type": "BoxCollider2D", "isTrigger": true},
      {"type": ")" + type + R"(", "BloodEffect": {"ref": "C/Blood"}, )" +
         (type == "CrocodileControler" ? R"("SmokeEffect": {"ref": "C/Fx"})" : R"("Effect": {"ref": "C/Fx"})") +
         (fields.empty() ? "" : ", " + fields) + R"(}],
    "children": [{"name": "Fx", "active": false}, {"name": "Blood", "active": false}]})";
}

// A falling thing tagged `tag` that drops onto the creature at (`x`, 0.75).
std::string Dropping(const std::string& tag, float x) {
  return R"({"name": "Hit", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) +
         R"(, 3], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.4, 0.4]}]})";
}

class Creatures : public test::LevelTest {
 protected:
  // The fail page comes through a delayed call, so this asks whether that call is waiting, not
  // whether the page is shown.
  bool FailPagePending() { return IngameUIhandler::Instance()->IsInvoking("ShowLevelFailPage"); }
  template <class T>
  T& C() {
    return *Get("C").GetComponent<T>();
  }
};

TEST_F(Creatures, ASharkSwimsItsPathOnceAtTheGroupsSpeedAndStopsAtItsEnd) {
  LoadAndFinishFirstWalk(Group("G0", 4, {"[20, 5]", "[24, 5]"}) + "," +
                         Creature("SharkControler", "[20, 5]", R"("WayPoints": [{"ref": "G0"}])"));
  auto& shark = C<SharkControler>();
  shark.SetPath(100, false);  // a spent index: nothing happens
  EXPECT_FALSE(shark.Startactionnow);
  shark.SetPath(0, true);
  EXPECT_EQ(shark.Speedvalue, 4.f);
  EXPECT_LT(Get("C").localScale().x, 0);  // faces the other way, same waypoints
  // Half a second at 4 units a second covers 2 of the path's 4 units, from x 20 to 22.
  Run(0.5f);
  EXPECT_NEAR(Get("C").position().x, 22, 0.15f);
  Run(2);
  EXPECT_NEAR(Get("C").position().x, 24, 0.1f);  // near enough counts as there
  EXPECT_FALSE(shark.Startactionnow);
  EXPECT_EQ(shark.Speedvalue, 0.f);
}

TEST_F(Creatures, ALockedSharkWaitsUntilItsSpringBackPinLetsItGo) {
  LoadAndFinishFirstWalk(Group("G0", 4, {"[20, 5]", "[24, 5]"}) + "," +
                         Creature("SharkControler", "[20, 5]", R"("WayPoints": [{"ref": "G0"}])"));
  auto& shark = C<SharkControler>();
  shark.SetPath(0, false);
  shark.isLock = true;
  // Unlocked, the shark would cover the whole 4-unit path in this second, so an exact 20 shows
  // that the lock stops all movement.
  Run(1);
  EXPECT_EQ(Get("C").position().x, 20.f);
  shark.isLock = false;
  Run(2);
  EXPECT_NEAR(Get("C").position().x, 24, 0.1f);
}

TEST_F(Creatures, APatrollingSharkTurnsOnlyAtItsTurningZones) {
  // Each zone is 0.2 wide and lies just past an end waypoint: InitPoint covers x 19.4 to 19.6,
  // EndPoint 24.5 to 24.7. The waypoint at 22 is in neither, so a turn there would be wrong.
  const std::string zones =
      R"({"name": "InitPoint", "position": [19.5, 5], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.2, 2]}]},
         {"name": "EndPoint", "position": [24.6, 5], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.2, 2]}]})";
  LoadAndFinishFirstWalk(Group("G0", 4, {"[20, 5]", "[22, 5]", "[24, 5]"}) + "," + zones + "," +
                         Creature("SharkControler", "[20, 5]",
                                  R"("WayPoints": [{"ref": "G0"}], "IsMoveloop": true)"));
  auto& shark = C<SharkControler>();
  shark.SetPath(0, false);
  ASSERT_TRUE(rt->StepUntil([&] { return shark.isReach; }, 3, 0.02f));
  EXPECT_LT(Get("C").localScale().x, 0);
  // The shark must first be seen well on its way back; only then does the wait for isReach to
  // clear show a second turn, at InitPoint.
  ASSERT_TRUE(rt->StepUntil([&] { return Get("C").position().x < 21; }, 3, 0.02f));
  ASSERT_TRUE(rt->StepUntil([&] { return !shark.isReach; }, 3, 0.02f));
  EXPECT_GT(Get("C").localScale().x, 0);
  EXPECT_TRUE(shark.Startactionnow);  // still patrolling
}

TEST_F(Creatures, EachCreatureKillsTheHeroItTouches) {
  for (const char* type : {"SharkControler", "AngryFishControler", "CrocodileControler"}) {
    SCOPED_TRACE(type);
    // The path runs 4 units at the hero's height, which takes about 1.3 s at speed 3 and so fits
    // in the 3 s limit below.
    LoadAndFinishFirstWalk(Group("G0", 3, {"[6, 0.75]", "[2, 0.75]"}) + "," +
                           Creature(type, "[6, 0.75]", std::string(type) == "CrocodileControler"
                                                           ? ""
                                                           : R"("WayPoints": [{"ref": "G0"}])"));
    // Only one of these lookups finds a component in each round. The crocodile gets no waypoints,
    // so it is put straight onto the hero.
    if (auto* s = Get("C").GetComponent<SharkControler>()) s->SetPath(0, false);
    if (auto* f = Get("C").GetComponent<AngryFishControler>()) f->SetPath(0);
    if (Get("C").GetComponent<CrocodileControler>()) Get("C").SetPosition({2.5f, 0.75f, 0});
    ASSERT_TRUE(rt->StepUntil([] { return Playercontroller::Isdead; }, 3, 0.02f));
    EXPECT_TRUE(FailPagePending());
  }
}

// What each deadly thing does to each creature: which effect shows, and whether it dies.
TEST_F(Creatures, DeadlyThingsKillThemWithTheirOwnEffect) {
  struct Case {
    const char* type;
    const char* tag;
    bool dies;
    const char* shown;  // the effects shown: "Fx", "Blood", both or none
  };
  // The same tag can act differently on each type: stones kill the crocodile but not the shark or
  // the fish, and an arrow kills the shark but not the crocodile.
  const Case cases[] = {
      {"SharkControler", "Lava", true, "Fx"},          {"SharkControler", "Obstacle", true, "Blood"},
      {"SharkControler", "Arrow", true, "Blood"},      {"SharkControler", "stones", false, ""},
      {"AngryFishControler", "Lava", true, "Fx"},      {"AngryFishControler", "Obstacle", true, "Fx Blood"},
      {"AngryFishControler", "stones", false, ""},     {"CrocodileControler", "Lava", true, "Fx"},
      {"CrocodileControler", "stones", true, "Blood"}, {"CrocodileControler", "Arrow", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " / " + c.tag);
    // Without a path the creature stays at x 20, far from the hero, so the hero must still be
    // alive at the end of each case.
    LoadAndFinishFirstWalk(Creature(c.type, "[20, 0.75]") + "," + Dropping(c.tag, 20));
    Run(1.5f);
    auto* creature = Get("C").GetComponent<Interactableobj>();
    EXPECT_EQ(creature->Isdead, c.dies);
    // Each name is searched for in `shown`: "Fx Blood" matches both, and an empty text matches
    // neither, so both effects must stay hidden.
    for (const char* fx : {"Fx", "Blood"})
      EXPECT_EQ(Get(std::string("C/") + fx).activeSelf(), std::string(c.shown).find(fx) != std::string::npos) << fx;
    if (c.dies) {
      EXPECT_FALSE(Get("C").GetComponent<eng::Collider2D>()->enabled());
    }
    if (std::string(c.tag) == "Arrow" && c.dies) {
      EXPECT_FALSE(Get("Hit").activeSelf());
    }
    EXPECT_FALSE(Playercontroller::Isdead);
  }
}

TEST_F(Creatures, ADeadCreatureNoLongerHurtsTheHero) {
  LoadAndFinishFirstWalk(Creature("CrocodileControler", "[20, 0.75]"));
  // The kill has to come before the move, since a live crocodile placed here kills the hero.
  C<CrocodileControler>().KillCrocodile();
  Get("C").SetPosition({2.5f, 0.75f, 0});
  Run(0.5f);
  EXPECT_FALSE(Playercontroller::Isdead);
}

TEST_F(Creatures, AFishAtItsLastWaypointStopsWithItsIndexBackAtTheStartAndCanBeSentAgain) {
  // G1 begins right above the end of G0, so the second trip is a straight climb from y 5 to 7, 0.4
  // s at speed 5.
  LoadAndFinishFirstWalk(Group("G0", 5, {"[20, 5]", "[22, 5]"}) + "," + Group("G1", 5, {"[22, 7]"}) + "," +
                         Creature("AngryFishControler", "[20, 5]",
                                  R"("WayPoints": [{"ref": "G0"}, {"ref": "G1"}])"));
  auto& fish = C<AngryFishControler>();
  EXPECT_FALSE(fish.Startactionnow);  // filled at start, not sent
  EXPECT_EQ(fish.Path.size(), 2u);
  fish.SetPath(0);
  Run(1.5f);
  EXPECT_FALSE(fish.Startactionnow);
  EXPECT_EQ(fish.Pathindexvalue, 0);
  // G1 has a single waypoint, so this trip can only work from index 0.
  fish.SetPath(1);
  Run(1.5f);
  EXPECT_NEAR(Get("C").position().y, 7, 0.01f);
}

}  // namespace
