/*
 * Runs particle systems loaded from JSON and checks emission, motion, collisions and reactions to
 * being switched off or paused. Load puts a system on the object "Gas" beside a ContactProbe,
 * StepSeconds advances it, and the tests then read the live particles or count lines in the probe
 * log. That log is shared by all probes, so SetUp empties it. Many cases set speed, angle or
 * radius to zero so that one effect can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ContentLoader.h"
#include "tests/engine/physics/ContactProbe.h"

using eng::ParticleSystem;
using eng::Runtime;
using test::ContactProbe;

namespace {

class Particles : public ::testing::Test {
 protected:
  void SetUp() override { ContactProbe::Log().clear(); }
  int Count(const std::string& line) { return ContactProbe::Count(line); }
  // Both arguments are spliced into the JSON as text: system is a list of fields without braces,
  // and more has to begin with a comma because it continues the object list.
  void Load(const std::string& system, const std::string& more = "") {
    rt.LoadSceneJson(R"({"objects": [{"name": "Gas", "components": [
      {"type": "ParticleSystem", )" + system + R"(}, {"type": "ContactProbe", "label": "Gas"}]})" +
                     more + "]}");
  }
  ParticleSystem& ps() { return rt.Get<ParticleSystem>("Gas"); }
  Runtime rt;
};

TEST_F(Particles, RateAndBurstsEmitAndLifetimeEnds) {
  // Bursts may be written as an object or as a [time, count] pair; both forms are used here.
  Load(R"("rateOverTime": 25, "bursts": [{"time": 0, "count": 5}, [0.5, 3]], "startLifetime": 2,
         "duration": 1, "looping": false, "startSpeed": 0)");
  rt.StepSeconds(0.2f);  // ten steps: the first burst and five by rate
  EXPECT_EQ(ps().particleCount(), 5 + 5);
  rt.StepSeconds(0.8f);  // past the second burst and the end of the only cycle
  // After one second the rate has given 25 * 1 = 25 and both bursts have fired. No particle is two
  // seconds old yet, so none has gone.
  EXPECT_EQ(ps().particleCount(), 5 + 3 + 25);
  EXPECT_FALSE(ps().isPlaying());
  // At three seconds even a particle born at the end of the cycle, at one second, has used up its
  // life.
  rt.StepSeconds(2.f);
  EXPECT_EQ(ps().particleCount(), 0) << "each lives its two seconds";
}

TEST_F(Particles, LoopingRepeatsBurstsAndTheCapHolds) {
  Load(R"("rateOverTime": 0, "bursts": [{"time": 0, "count": 4}], "duration": 0.5,
         "startLifetime": 10, "maxParticles": 10, "startSpeed": 0)");
  rt.StepSeconds(0.9f);
  // Bursts fire at 0 and 0.5 s, giving 2 * 4 = 8.
  EXPECT_EQ(ps().particleCount(), 8);
  rt.StepSeconds(1.f);
  // The cycles at 1.0 and 1.5 s would bring the total to 16, but the cap stops it at 10. The
  // lifetime of 10 s keeps expiry out of the count.
  EXPECT_EQ(ps().particleCount(), 10);
}

TEST(ParticleFlood, RatesAndBurstsFarBeyondTheCapFillItAndNoMore) {
  // The rates are near the largest float and the largest 64-bit unsigned value, and two bursts of
  // the largest int overflow an int when added. In the last case a cycle lasts a single step, so
  // the huge bursts come round again on each one.
  const char* cases[] = {
      R"("rateOverTime": 3.4e38)",
      R"("rateOverTime": 18446744073709551615)",
      R"("rateOverTime": 0, "bursts": [[0, 2147483647], [0, 2147483647]])",
      R"("rateOverTime": 0, "duration": 0.02, "bursts": [[0, 2147483647], [0.01, 2147483647]])",
  };
  for (const char* emission : cases) {
    Runtime rt;
    rt.LoadSceneJson(std::string(R"({"objects": [{"name": "Gas", "components": [{"type": "ParticleSystem", )") +
                     emission + R"(, "maxParticles": 10, "startLifetime": 10, "startSpeed": 0}]}]})");
    rt.StepSeconds(0.2f);
    EXPECT_EQ(rt.Get<ParticleSystem>("Gas").particleCount(), 10) << emission;
  }
}

TEST_F(Particles, EmissionOffStopAndPlay) {
  Load(R"("rateOverTime": 50, "startLifetime": 0.5, "startSpeed": 1)");
  rt.StepSeconds(0.2f);
  // About 50 * 0.2 = 10 are expected; the loose bound keeps the test independent of the exact step
  // in which each appears.
  EXPECT_GT(ps().particleCount(), 5);
  ps().SetEmitting(false);
  // Longer than the 0.5 s lifetime, so the particles already out expire. Switching emission off
  // does not end playing.
  rt.StepSeconds(0.6f);
  EXPECT_EQ(ps().particleCount(), 0);
  EXPECT_TRUE(ps().isPlaying());
  ps().SetEmitting(true);
  // Emission is on again here, so the empty result below is due to Stop alone. No particles are
  // alive at this point, so nothing is shown about what Stop does to live ones.
  ps().Stop();
  rt.StepSeconds(0.2f);
  EXPECT_EQ(ps().particleCount(), 0);
  ps().Play();
  rt.StepSeconds(0.2f);
  EXPECT_GT(ps().particleCount(), 5);
}

TEST_F(Particles, StartValuesAndConeDirection) {
  Load(R"("rateOverTime": 0, "bursts": [[0, 20]], "startSpeed": 4, "startSize": 0.3,
         "startColor": "#ff0000", "angle": 20, "radius": 0, "simulationSpace": 1, "playOnAwake": true)");
  rt.Get("Gas").SetPosition({1, 2, 0});
  // Set before the first step, because the burst at time 0 takes its direction from the transform
  // at that moment. Unturned, the cone opens along +y.
  rt.Get("Gas").SetEulerAngles({0, 0, -90});  // the cone's axis now points along +x
  rt.StepSeconds(0.1f);
  ASSERT_EQ(ps().particleCount(), 20);
  for (const eng::Particle& p : ps().particles()) {
    EXPECT_FLOAT_EQ(p.size, 0.3f);
    EXPECT_EQ(p.color, (eng::Color{1, 0, 0, 1}));
    EXPECT_NEAR(p.velocity.Length(), 4.f, 1e-3f);
    // A direction at most 20 degrees off the axis keeps at least 4 * cos(20) = 3.759 of the speed
    // along x; the small slack is for rounding.
    EXPECT_GT(p.velocity.x, 4.f * std::cos(20.f * eng::kDeg2Rad) - 1e-3f);
    EXPECT_GT(p.position.x, 1.f);
    EXPECT_GT(p.age, 0.f);
  }
}

TEST_F(Particles, GravityModifierPullsParticlesDown) {
  Load(R"("rateOverTime": 0, "bursts": [[0, 1]], "startSpeed": 0, "gravityModifier": 1,
         "simulationSpace": 1)");
  rt.StepSeconds(1.f);
  ASSERT_EQ(ps().particleCount(), 1);
  // Fifty steps of 0.02 s, each adding gravity to the velocity before moving.
  EXPECT_NEAR(ps().WorldPosition(ps().particles()[0]).y, -9.81f * 0.02f * 0.02f * 50 * 51 / 2, 0.01f);
}

TEST_F(Particles, CollisionReachesBothSidesNamingTheOther) {
  Load(R"("rateOverTime": 0, "bursts": [[0, 3]], "startSpeed": 5, "angle": 0, "radius": 0,
         "collision": true, "collisionMode": 1, "simulationSpace": 1)",
       R"(, {"name": "Hero", "position": [0, 2], "components": [
         {"type": "BoxCollider2D", "size": [2, 0.5], "isTrigger": true},
         {"type": "ContactProbe", "label": "Hero"}]})");
  // At speed 5 the particles reach the box's lower side at y 1.75 after about 0.35 s. The box is a
  // trigger and is hit because collideWithTriggers is not turned off.
  rt.StepSeconds(1.f);
  EXPECT_EQ(Count("Gas.particle Hero"), 3);
  EXPECT_EQ(Count("Hero.particle Gas"), 3);
  EXPECT_EQ(ps().particleCount(), 0) << "killed on collision";
}

TEST_F(Particles, LayerMaskAndTriggerFlagDecideWhatParticlesHit) {
  // Mask 1 admits layer 0 only, so the Beam on layer 8 is passed, and the Zone is skipped as a
  // trigger. Both lie before the Wall, so a wrong filter would stop the particle early.
  Load(R"("rateOverTime": 0, "bursts": [[0, 1]], "startSpeed": 5, "angle": 0, "radius": 0,
         "collision": true, "collidesWith": 1, "collideWithTriggers": false, "simulationSpace": 1)",
       R"(, {"name": "Zone", "position": [0, 1], "components": [
         {"type": "BoxCollider2D", "size": [2, 0.2], "isTrigger": true}]},
         {"name": "Beam", "layer": 8, "position": [0, 2], "components": [
         {"type": "BoxCollider2D", "size": [2, 0.2]}]},
         {"name": "Wall", "position": [0, 3], "components": [
         {"type": "BoxCollider2D", "size": [2, 0.2]}, {"type": "ContactProbe", "label": "Wall"}]})");
  // The Wall's lower face is at 2.9, reached after 2.9 / 5 = 0.58 s, just within this time.
  rt.StepSeconds(0.6f);
  EXPECT_EQ(Count("Gas.particle Wall"), 1);
  EXPECT_EQ(Count("Gas.particle Zone"), 0);
  EXPECT_EQ(Count("Gas.particle Beam"), 0);
  ASSERT_EQ(ps().particleCount(), 1);
  EXPECT_LT(ps().particles()[0].velocity.y, 0.f) << "bounced back off the wall";
  EXPECT_LT(ps().particles()[0].position.y, 2.9f);
}

// A gas cloud whose emitter reaches into the floor: the particles that would start inside it
// start just above it instead, so none falls through (a ray from inside a shape misses it).
TEST_F(Particles, ParticlesStartingInAWallStayOnTheCloudsSide) {
  // The emitter's radius of 0.6 reaches below the floor's top at -0.5. Both spaces are run because
  // particle positions are stored differently in each, and WorldPosition makes them comparable.
  for (const char* space : {"0", "1"}) {
    SCOPED_TRACE(std::string("simulation space ") + space);
    Load(std::string(R"("rateOverTime": 0, "bursts": [[0, 60]], "startSpeed": 1.2, "shape": 1, "radius": 0.6,
           "gravityModifier": 0.3, "startLifetime": 6, "collision": true, "bounce": 0.9, "simulationSpace": )") +
             space,
         R"(, {"name": "Floor", "position": [0, -0.75], "components": [{"type": "BoxCollider2D", "size": [40, 0.5]}]})");
    rt.StepSeconds(3.f);
    // Three seconds is half the lifetime, so all 60 must still be alive; losing some would hide a
    // particle that fell through.
    ASSERT_EQ(ps().particleCount(), 60);
    for (const eng::Particle& p : ps().particles()) EXPECT_GT(ps().WorldPosition(p).y, -0.5f);
  }
}

TEST_F(Particles, BounceDampenAndLifetimeLoss) {
  Load(R"("rateOverTime": 0, "bursts": [[0, 1]], "startSpeed": 10, "angle": 0, "radius": 0,
         "startLifetime": 4, "collision": true, "bounce": 0.5, "dampen": 0.2, "lifetimeLoss": 0.25,
         "simulationSpace": 1)",
       R"(, {"name": "Wall", "position": [0, 1], "components": [{"type": "BoxCollider2D", "size": [2, 0.2]}]})");
  // The wall's lower face at 0.9 is hit after about 0.09 s, leaving time for one bounce and no
  // second contact.
  rt.StepSeconds(0.2f);
  ASSERT_EQ(ps().particleCount(), 1);
  const eng::Particle& p = ps().particles()[0];
  // Bounce keeps half the speed along the normal and dampen takes a fifth of the rest: 10 * 0.5 *
  // 0.8 = 4, now downward.
  EXPECT_NEAR(p.velocity.y, -10.f * 0.5f * 0.8f, 1e-3f);
  // The loss is counted as age: 0.25 * 4 = 1 second on top of the time really lived.
  EXPECT_GT(p.age, 1.f) << "a quarter of its life lost";
}

TEST_F(Particles, ReceiverSwitchingTheSystemOffIsSafe) {
  Load(R"("rateOverTime": 0, "bursts": [[0, 10]], "startSpeed": 5, "angle": 30, "radius": 0.5,
         "collision": true, "collisionMode": 1, "simulationSpace": 1)",
       R"(, {"name": "Sink", "position": [0, 2], "components": [
         {"type": "BoxCollider2D", "size": [4, 0.5]}, {"type": "ContactProbe", "label": "Sink"}]})");
  // The callback runs while the system is still working through its particles, so deactivating it
  // there must end the remaining hits and empty the system.
  rt.Get<ContactProbe>("Sink").onParticle = [](ContactProbe&, eng::Object& gas) {
    gas.SetActive(false);
  };
  rt.StepSeconds(1.f);
  EXPECT_EQ(Count("Sink.particle Gas"), 1) << "nothing more once the cloud is gone";
  // The hit that caused the switch-off is still reported on the gas's own side, once.
  EXPECT_EQ(Count("Gas.particle Sink"), 1);
  EXPECT_EQ(ps().particleCount(), 0);
}

TEST_F(Particles, TimeScaleZeroFreezesThem) {
  Load(R"("rateOverTime": 20, "startSpeed": 2, "gravityModifier": 1, "simulationSpace": 1)");
  rt.StepSeconds(0.5f);
  rt.time().timeScale = 0;
  // Needs a snapshot of the particles; a reference would compare the live ones with themselves.
  auto before = ps().particles();
  rt.StepSeconds(1.f);
  ASSERT_EQ(ps().particleCount(), int(before.size()));
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(ps().particles()[i].position, before[i].position);
    EXPECT_EQ(ps().particles()[i].age, before[i].age);
  }
  rt.time().timeScale = 1;
  rt.StepSeconds(0.2f);
  EXPECT_NE(ps().particles()[0].position, before[0].position);
}

TEST_F(Particles, LocalSpaceParticlesMoveWithTheirObject) {
  Load(R"("rateOverTime": 0, "bursts": [[0, 1]], "startSpeed": 0, "radius": 0, "simulationSpace": 0)");
  rt.StepSeconds(0.1f);
  ASSERT_EQ(ps().particleCount(), 1);
  rt.Get("Gas").SetPosition({3, 0, 0});
  // No step runs after the move, so the world position has to come from the object's current
  // transform.
  EXPECT_NEAR(ps().WorldPosition(ps().particles()[0]).x, 3.f, 1e-4f);
}

TEST_F(Particles, BadBurstStopsTheLoadNamingTheField) {
  try {
    // A burst before the start of the cycle is refused while loading, not ignored at run time.
    Load(R"("bursts": [{"time": -1, "count": 3}])");
    FAIL() << "loaded";
  } catch (const eng::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("bursts"), std::string::npos) << e.what();
  }
}

}  // namespace
