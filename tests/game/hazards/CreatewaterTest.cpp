/*
 * Runs a Createwater source above a floor and counts the objects tagged Lava to check how many
 * drops appear, where and how fast. Each test loads its scene first, then steps at 0.01 s, which
 * matches the expected spacing between drops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Runtime.h"
#include "game/hazards/Createwater.h"

namespace {

class DropSource : public ::testing::Test {
 protected:
  // A source at (1, 2) over a floor, pouring lava drops.
  void Load(const std::string& count, const std::string& sample = R"({"asset": "prefabs/hazards/LavaDrop"})") {
    // `count` goes in straight after the sample, so it must begin with its own comma; an empty
    // string leaves LiquidCount at its default.
    rt.LoadSceneJson(R"({"objects": [
      {"name": "Floor", "position": [0, -3], "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
      {"name": "Source", "position": [1, 2], "components": [{"type": "Createwater", "Watersample": )" +
                     sample + count + R"(}]}]})");
  }
  std::vector<eng::Object*> Drops() { return rt.world().FindAllWithTag("Lava"); }
  eng::Runtime rt;
};

TEST_F(DropSource, NoDropsWhenTheCountIsZero) {
  Load(R"(, "LiquidCount": 0)");
  rt.StepSeconds(1, 0.01f);
  EXPECT_TRUE(Drops().empty());
}

TEST_F(DropSource, OneDropAppearsAtOnceNextToTheSource) {
  Load(R"(, "LiquidCount": 1)");
  rt.Step(1, 0.01f);  // the source starts and schedules its drop for no delay
  rt.Step(1, 0.01f);
  ASSERT_EQ(Drops().size(), 1u);
  eng::Object& drop = *Drops().front();
  // The expected place is the source's (1, 2) plus 0.2 on both axes, checked before the drop has
  // had time to fall away.
  EXPECT_LT(eng::Distance(drop.position(), eng::Vec3{1.2f, 2.2f, 0}), 1e-3f);
  EXPECT_EQ(drop.parent(), nullptr);
  EXPECT_NE(drop.GetComponent<eng::Rigidbody2D>(), nullptr);
  rt.StepSeconds(1, 0.01f);
  EXPECT_EQ(Drops().size(), 1u);
}

TEST_F(DropSource, TheDefaultTwentyFiveDropsComeOneEveryHundredthOverAQuarterSecond) {
  Load("");
  EXPECT_EQ(rt.Get<Createwater>("Source").LiquidCount, 25);
  rt.Step(1, 0.01f);
  const double start = rt.time().time;
  std::vector<double> seen;  // when the count went up, one drop at a time
  // Watching for twice the expected quarter second lets surplus drops show up in the final count.
  while (rt.time().time < start + 0.5) {
    rt.Step(1, 0.01f);
    size_t n = Drops().size();
    while (seen.size() < n) seen.push_back(rt.time().time - start);
    ASSERT_LE(n - (seen.size() - 1), 1u);
  }
  ASSERT_EQ(seen.size(), 25u);
  // 25 drops have 24 gaps of 0.01 s, giving 0.24 s, with about one step of tolerance.
  EXPECT_NEAR(seen.back() - seen.front(), 0.24, 0.011);
  for (eng::Object* d : Drops()) EXPECT_GT(d->position().y, -3.f) << "held up by the floor";
}

TEST_F(DropSource, WithoutASampleNothingIsPoured) {
  Load(R"(, "LiquidCount": 5)", "null");
  rt.StepSeconds(0.5f, 0.01f);
  EXPECT_TRUE(Drops().empty());
}

}  // namespace
