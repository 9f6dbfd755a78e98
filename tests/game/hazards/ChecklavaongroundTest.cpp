/*
 * Builds small scenes around a Checklavaonground surface, lets tagged bodies touch it and checks
 * what gets switched off and when. A test first calls Load, then steps the runtime at 0.02 s, and
 * reads the result through On, which looks at an object's own active flag, and through the
 * component's islavaonground. Delays are measured from the step in which that flag is first seen
 * set.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/runtime/Runtime.h"
#include "game/hazards/Checklavaonground.h"
#include "game/level/Playercontroller.h"

namespace {

// A receiving surface at y = 0 with its smoke (off), lava glow (on) and a wall to switch off
// after 1.5 s, and a place above it where bodies are dropped.
class ReceivingSurface : public ::testing::Test {
 protected:
  // Both arguments are spliced into the JSON as raw text. `more` holds whole objects without a
  // leading comma, while `surface` follows a comma and so must not be empty. Passing `surface`
  // replaces all the defaults, including the three references.
  void Load(const std::string& more, const std::string& surface = R"("Smokeobj": {"ref": "Smoke"},
      "Lavasmoke": {"ref": "Glow"}, "DisableObj": {"ref": "Wall"}, "DisableTime": 1.5)") {
    rt.LoadSceneJson(R"({"objects": [
      {"name": "Surface", "components": [{"type": "BoxCollider2D", "size": [6, 0.4]},
        {"type": "Checklavaonground", )" + surface + R"(}]},
      {"name": "Smoke", "active": false}, {"name": "Glow"}, {"name": "Wall"})" +
                     (more.empty() ? "" : ", " + more) + "]}");
  }
  // A dynamic body of that tag starting `height` above the surface, at x.
  static std::string Body(const std::string& name, const std::string& tag, float x, float height = 0.5f) {
    // The surface's top is at y = 0.2 and the circle's radius is 0.2, so the default height 0.5
    // leaves a gap of 0.1 to fall, while 0.25 overlaps the surface from the start.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(height) + R"(], "components": [{"type": "Rigidbody2D"},
             {"type": "CircleCollider2D", "radius": 0.2}]})";
  }
  bool On(const std::string& path) { return rt.Get(path).activeSelf(); }
  Checklavaonground& Surface() { return rt.Get<Checklavaonground>("Surface"); }
  eng::Runtime rt;
};

// One row of the tag table; startsSmoke drives the expectations for the flag, the smoke and the
// wall alike.
struct Landing {
  const char* tag;
  bool swallowed;
  bool startsSmoke;
};

// GoogleTest finds this by argument lookup and prints the tag instead of raw bytes when a row
// fails.
void PrintTo(const Landing& l, std::ostream* os) { *os << l.tag; }

class WhatLands : public ReceivingSurface, public ::testing::WithParamInterface<Landing> {};

TEST_P(WhatLands, EverythingButTheHeroDisappearsAndOnlyLiquidStartsTheSmoke) {
  Load(Body("Body", GetParam().tag, 0));
  rt.StepSeconds(0.4f, 0.02f);
  EXPECT_EQ(!On("Body"), GetParam().swallowed);
  EXPECT_EQ(Surface().islavaonground, GetParam().startsSmoke);
  // Long enough to pass both the smoke's delay and the wall's 1.5 s.
  rt.StepSeconds(2, 0.02f);
  EXPECT_EQ(On("Smoke"), GetParam().startsSmoke);
  EXPECT_EQ(!On("Wall"), GetParam().startsSmoke);
}

INSTANTIATE_TEST_SUITE_P(Tags, WhatLands,
                         ::testing::Values(Landing{"Player", false, false}, Landing{"Lava", true, true},
                                           Landing{"water", true, true}, Landing{"stones", true, false},
                                           Landing{"Untagged", true, false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(ReceivingSurface, TheHeroStandingOnItStays) {
  Load(R"({"prefab": "prefabs/heroes/Hero1", "name": "Hero", "position": [1, 0]})");  // its box dips into the surface
  rt.StepSeconds(1, 0.02f);
  EXPECT_TRUE(On("Hero"));
  EXPECT_FALSE(Playercontroller::Isdead);
  EXPECT_FALSE(Surface().islavaonground);
}

TEST_F(ReceivingSurface, LavaHidesTheGlowAtOnceThenSmokesAndSwitchesOffInItsOrder) {
  Load(Body("Drop", "Lava", 0, 0.25f));
  ASSERT_TRUE(rt.StepUntil([&] { return Surface().islavaonground; }, 1, 0.02f));
  // The flag is polled once per step, so this can lag the contact by a step; the 0.03 tolerances
  // below allow for that.
  const double landed = rt.time().time;
  EXPECT_FALSE(On("Glow"));
  EXPECT_FALSE(On("Smoke"));
  EXPECT_TRUE(rt.StepUntil([&] { return On("Smoke"); }, 1, 0.02f));
  EXPECT_NEAR(rt.time().time - landed, 0.5, 0.03);
  EXPECT_TRUE(On("Wall"));
  EXPECT_TRUE(rt.StepUntil([&] { return !On("Wall"); }, 2, 0.02f));
  EXPECT_NEAR(rt.time().time - landed, 1.5, 0.03);
  EXPECT_TRUE(On("Smoke")) << "the smoke stays";
}

TEST_F(ReceivingSurface, WaterLeavesTheGlowForASecond) {
  Load(Body("Drop", "water", 0, 0.25f));
  ASSERT_TRUE(rt.StepUntil([&] { return Surface().islavaonground; }, 1, 0.02f));
  const double landed = rt.time().time;
  EXPECT_TRUE(On("Glow"));
  EXPECT_TRUE(rt.StepUntil([&] { return !On("Glow"); }, 2, 0.02f));
  EXPECT_NEAR(rt.time().time - landed, 1.0, 0.03);
}

TEST_F(ReceivingSurface, AStoneFirstLeavesTheSmokeForALaterLavaDrop) {
  // The bodies are 2 apart in x, so they never touch each other, and the drop's height of 3 makes
  // it land well after the stone.
  Load(Body("Stone", "stones", -1, 0.25f) + ", " + Body("Drop", "Lava", 1, 3));
  ASSERT_TRUE(rt.StepUntil([&] { return !On("Stone"); }, 1, 0.02f));
  EXPECT_FALSE(Surface().islavaonground);
  EXPECT_TRUE(On("Glow"));
  EXPECT_TRUE(On("Drop"));
  ASSERT_TRUE(rt.StepUntil([&] { return !On("Drop"); }, 2, 0.02f));
  EXPECT_TRUE(Surface().islavaonground);
  EXPECT_FALSE(On("Glow"));
  rt.StepSeconds(0.6f, 0.02f);
  EXPECT_TRUE(On("Smoke"));
}

TEST_F(ReceivingSurface, TheSequenceRunsOnceWhileItKeepsSwallowing) {
  // The second body falls from 4 so that it lands after the first has already started the
  // sequence.
  Load(Body("First", "Lava", 0, 0.25f) + ", " + Body("Second", "water", 1, 4));
  ASSERT_TRUE(rt.StepUntil([&] { return !On("First"); }, 1, 0.02f));
  rt.StepSeconds(2, 0.02f);
  ASSERT_FALSE(On("Wall"));
  EXPECT_FALSE(On("Second"));
  // Switching the wall back on makes it a probe. The second body landed within the 2 s just
  // stepped, so a fresh 1.5 s delay would end by 3.5 s, inside the 4 s covered in total.
  rt.Get("Wall").SetActive(true);
  rt.StepSeconds(2, 0.02f);
  EXPECT_TRUE(On("Wall")) << "a later landing does not schedule the steps again";
}

TEST_F(ReceivingSurface, UnsetObjectsAreSkipped) {
  // Only DisableTime is given, so the references stay unset while the glow and wall still exist in
  // the scene to show they were left alone.
  Load(Body("Drop", "Lava", 0, 0.25f), R"("DisableTime": 0.2)");
  rt.StepSeconds(2, 0.02f);
  EXPECT_TRUE(Surface().islavaonground);
  EXPECT_FALSE(On("Drop"));
  EXPECT_TRUE(On("Glow"));
  EXPECT_TRUE(On("Wall"));
}

}  // namespace
