/*
 * Steps small scenes at a fixed 0.02 s to check when poison gas counts, kills and goes away. The
 * first fixture feeds a sink one particle at a time from either of two clouds, so hits can be
 * counted exactly and the delay measured from the fifth one. The second builds a walled room
 * around the cloud prefab and checks that the particles stay inside and that the hero dies shortly
 * after its first contact. Handles to the clouds turn false once the object is destroyed, which is
 * how the tests see a cloud go.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "game/hazards/DestroyPosionGas.h"
#include "game/hazards/GasPoison.h"
#include "game/level/Playercontroller.h"

namespace {

// A gas sink at x = 3 and a nozzle at the origin that fires one gas particle at it per call,
// each hitting it once and dying there.
class GasSink : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.LoadSceneJson(R"({"objects": [
      {"name": "Sink", "position": [3, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 2]},
        {"type": "DestroyPosionGas"}]},
      {"name": "Gas", "rotation": -90, "components": [{"type": "ParticleSystem", "playOnAwake": false,
         "startSpeed": 20, "startLifetime": 2, "angle": 0, "radius": 0.01, "simulationSpace": 1,
         "collision": true, "collisionMode": 1}, {"type": "GasPoison"}]},
      {"name": "Other", "position": [0, 1], "rotation": -90, "components": [{"type": "ParticleSystem",
         "playOnAwake": false, "startSpeed": 20, "startLifetime": 2, "angle": 0, "radius": 0.01,
         "simulationSpace": 1, "collision": true, "collisionMode": 1}, {"type": "GasPoison"}]}]})");
    rt.Step(1, 0.02f);
  }
  // The sink's near face is at x = 3 - 0.5 = 2.5, which a particle at speed 20 reaches in 0.125 s,
  // so its hit has landed before the 0.2 s run ends.
  void Puff(const char* cloud = "Gas") {
    rt.Get<eng::ParticleSystem>(cloud).Emit(1);
    rt.StepSeconds(0.2f, 0.02f);
  }
  DestroyPosionGas& Sink() { return rt.Get<DestroyPosionGas>("Sink"); }
  eng::Runtime rt;
};

TEST_F(GasSink, FourHitsDoNothingAndTheFifthRemovesTheCloudAboutTwoSecondsLater) {
  eng::Handle<eng::Object> gas(&rt.Get("Gas"));
  for (int i = 0; i < 4; ++i) Puff();
  EXPECT_EQ(Sink().hits, 4);
  EXPECT_FALSE(Sink().burnStarted);
  EXPECT_EQ(Sink().gasObj.get(), gas.get());
  // Longer than the two-second burn, so a burn started too early by one of the first four hits
  // would have taken the cloud by now.
  rt.StepSeconds(3, 0.02f);
  ASSERT_TRUE(gas);

  // Emits directly rather than through Puff, whose full 0.2 s run would step past the moment the
  // burn starts.
  rt.Get<eng::ParticleSystem>("Gas").Emit(1);
  ASSERT_TRUE(rt.StepUntil([&] { return Sink().burnStarted; }, 1, 0.02f));
  const double fifth = rt.time().time;
  EXPECT_EQ(Sink().hits, 5);
  rt.StepSeconds(1.9f, 0.02f);
  EXPECT_TRUE(gas);
  EXPECT_TRUE(rt.StepUntil([&] { return !gas; }, 0.3f, 0.02f));
  EXPECT_NEAR(rt.time().time - fifth, 2.0, 0.05);
}

TEST_F(GasSink, TakesOnlyTheCloudOfItsFifthHitAndIgnoresLaterOnes) {
  eng::Handle<eng::Object> gas(&rt.Get("Gas")), other(&rt.Get("Other"));
  for (int i = 0; i < 5; ++i) Puff();
  // These three take 0.6 s, less than the burn, so the first cloud is still there when gasObj is
  // compared.
  for (int i = 0; i < 3; ++i) Puff("Other");
  EXPECT_EQ(Sink().hits, 5);
  EXPECT_EQ(Sink().gasObj.get(), gas.get());
  rt.StepSeconds(3, 0.02f);
  EXPECT_FALSE(gas);
  EXPECT_TRUE(other);
}

TEST_F(GasSink, ACloudDestroyedBeforeTheBurnIsNoFault) {
  for (int i = 0; i < 5; ++i) Puff();
  // The burn begun by the fifth hit is already running, so it comes due within the next 3 s with
  // its target gone.
  rt.world().Destroy(&rt.Get("Gas"));
  rt.StepSeconds(3, 0.02f);
  EXPECT_TRUE(rt.Find("Other"));
}

// The game's gas cloud in a closed room with the hero standing in one corner of it.
class GasCloudRoom : public ::testing::Test {
 protected:
  void Load(bool withHero) {
    std::string walls = R"(
      {"prefab": "prefabs/level/WallSand", "position": [0, -0.5], "scale": [8, 1]},
      {"prefab": "prefabs/level/WallSand", "position": [0, 5.5], "scale": [8, 1]},
      {"prefab": "prefabs/level/WallSand", "position": [-3.5, 2.5], "scale": [1, 5]},
      {"prefab": "prefabs/level/WallSand", "position": [3.5, 2.5], "scale": [1, 5]},
      {"prefab": "prefabs/hazards/GasCloud", "name": "Gas", "position": [-1.5, 3]})";
    if (withHero) walls += R"(, {"prefab": "prefabs/heroes/Hero1", "name": "Hero", "position": [2, 0]})";
    rt.LoadSceneJson(R"({"objects": [)" + walls + "]}");
  }
  eng::Runtime rt;
};

TEST_F(GasCloudRoom, ItsParticlesDriftAndStayBetweenTheWalls) {
  Load(false);
  rt.StepSeconds(6, 0.02f);
  auto& gas = rt.Get<eng::ParticleSystem>("Gas");
  // Without particles the loop below would check nothing and pass.
  ASSERT_GT(gas.particleCount(), 20);
  float minX = 1e9f, maxX = -1e9f;
  for (const eng::Particle& p : gas.particles()) {
    eng::Vec3 w = gas.WorldPosition(p);
    EXPECT_GT(w.x, -3.f);
    EXPECT_LT(w.x, 3.f);
    EXPECT_GT(w.y, 0.f);
    EXPECT_LT(w.y, 5.f);
    minX = std::min(minX, w.x), maxX = std::max(maxX, w.x);
  }
  EXPECT_GT(maxX - minX, 3.f) << "the cloud has spread through the room";
}

TEST_F(GasCloudRoom, TheHeroDiesAFifthOfASecondAfterTheFirstParticleAndTheCloudGoes) {
  Load(true);
  auto& hero = rt.Get<Playercontroller>("Hero");
  eng::Handle<eng::Object> gas(&rt.Get("Gas"));
  ASSERT_TRUE(rt.StepUntil([&] { return hero.hits > 0; }, 6, 0.02f));
  const double touched = rt.time().time;
  EXPECT_EQ(hero.gasObj.get(), gas.get());
  EXPECT_FALSE(Playercontroller::Isdead);
  ASSERT_TRUE(rt.StepUntil([] { return Playercontroller::Isdead; }, 1, 0.02f));
  // The tolerance is one and a half steps, as both moments are only seen at the end of a step.
  EXPECT_NEAR(rt.time().time - touched, 0.2, 0.03);
  EXPECT_EQ(hero.hits, 1) << "later particles are ignored";
  EXPECT_TRUE(rt.StepUntil([&] { return !gas; }, 1.1f, 0.02f));
}

}  // namespace
