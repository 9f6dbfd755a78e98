#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "game/hazards/CrocodileControler.h"
#include "game/hazards/LaserBeam.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Playercontroller.h"
#include "tests/game/level/LevelScene.h"

namespace {

// An emitter at `at`; `fields` go into its LaserBeam.
std::string Laser(const std::string& at, const std::string& fields, const std::string& rotation = "[0, 0, 0]") {
  return R"({"name": "L", "position": )" + at + R"(, "rotation": )" + rotation + R"(, "components": [
      {"type": "LineRenderer", "useWorldSpace": false, "points": [[0, 0, 0], [0, 0, 1]]},
      {"type": "LaserBeam", "BeamFrames": [], "rayImpact": {"ref": "Impact"}, "rayMuzzle": {"ref": "Muzzle"}, )" +
         fields + R"(}]},
    {"name": "Impact"}, {"name": "Muzzle"})";
}

// A pin bar across the ray at x.
std::string Bar(float x) {
  return R"({"name": "Bar", "position": [)" + std::to_string(x) +
         R"(, 0.75], "components": [{"type": "BoxCollider2D", "size": [0.3, 4]}]})";
}

// The emitters start with their 2D ray off, so the hero's first walk is not in the beam.
class Lasers : public test::LevelTest {
 protected:
  void Fire() { Get("L").GetComponent<LaserBeam>()->isRacast2d = true; }
};

TEST_F(Lasers, APinAcrossTheRayShieldsTheHeroUntilItIsPulled) {
  // The emitter is turned, yet fires along the world axis its direction names.
  LoadAndFinishFirstWalk(Laser("[8, 0.75]", R"("isRacast2d": false, "RayCastDir": 3)", "[0, 0, 90]") + "," +
                         Bar(5));
  Fire();
  Run(0.5f);
  EXPECT_FALSE(Playercontroller::Isdead);
  Get("Bar").SetActive(false);
  Steps(2);
  EXPECT_TRUE(Playercontroller::Isdead);
  EXPECT_TRUE(IngameUIhandler::Instance()->IsInvoking("ShowLevelFailPage"));
}

TEST_F(Lasers, WaterLetsTheBeamThrough) {
  LoadAndFinishFirstWalk(Laser("[8, 0.75]", R"("isRacast2d": false, "RayCastDir": 3)") + "," +
                         R"({"name": "Drop", "layer": 8, "position": [5, 0.75],
                             "components": [{"type": "BoxCollider2D", "size": [0.3, 4]}]})");
  Fire();
  Steps(2);
  EXPECT_TRUE(Playercontroller::Isdead);
}

TEST_F(Lasers, ACrocodileInTheBeamDiesAndTheBeamPassesOnToTheHero) {
  LoadAndFinishFirstWalk(Laser("[8, 0.75]", R"("isRacast2d": false, "RayCastDir": 3)") + "," +
                         R"({"name": "C", "tag": "Shark", "position": [5, 0.75], "components": [
                             {"type": "Rigidbody2D", "bodyType": 1}, {"type": "BoxCollider2D", "isTrigger": true},
                             {"type": "CrocodileControler"}]})");
  Fire();
  Steps(1);
  EXPECT_TRUE(Get("C").GetComponent<CrocodileControler>()->Isdead);
  EXPECT_FALSE(Get("C").GetComponent<eng::Collider2D>()->enabled());
  Steps(2);
  EXPECT_TRUE(Playercontroller::Isdead);
}

TEST_F(Lasers, TheDrawnBeamEndsAtWhatItHitsOrAtItsReach) {
  // Turned a quarter round y, the emitter's forward axis is world +x.
  LoadAndFinishFirstWalk(Laser("[20, 5]", R"("MaxBeamLength": 6, "beamScale": 2)", "[0, 90, 0]"));
  Steps(1);
  auto& beam = *Get("L").GetComponent<LaserBeam>();
  EXPECT_NEAR(beam.beamLength, 6, 1e-4f);
  EXPECT_NEAR(Get("Impact").position().x, 26, 1e-3f);
  EXPECT_NEAR(Get("Muzzle").position().x, 20.1f, 1e-3f);
  EXPECT_NEAR(Get("L").GetComponent<eng::LineRenderer>()->GetPosition(1).z, 6, 1e-4f);
  // The hero's touch area in the way: the beam stops at it and the hero is hit.
  Get("L").SetPosition({-2, 0.75f, 0});
  Steps(1);
  EXPECT_LT(beam.beamLength, 4.f);
  EXPECT_TRUE(Playercontroller::Isdead);
}

// A rail gun's slug pushes what it strikes along the beam and leaves its impact just off the
// struck face, which clears itself away; a plain laser pushes nothing.
TEST_F(Lasers, ARailGunPushesWhatItStrikesAndLeavesAnImpact) {
  for (int type : {0, 5}) {
    SCOPED_TRACE(type);
    LoadAndFinishFirstWalk(Laser("[20, 5]", R"("MaxBeamLength": 10, "fxType": )" + std::to_string(type) +
                                                R"(, "RailImpact": {"ref": "Slug"}, "ImpactLife": 0.2)",
                                 "[0, 90, 0]") +
                           R"(, {"name": "Slug", "position": [0, -50]},
                           {"name": "Crate", "position": [24, 5], "components": [
                             {"type": "BoxCollider3D", "size": [1, 1, 1]},
                             {"type": "Rigidbody2D", "gravityScale": 0, "mass": 1000, "linearDrag": 5},
                             {"type": "BoxCollider2D", "size": [1, 1]}]})");
    Steps(10);
    float moved = Get("Crate").position().x - 24;
    int impacts = 0;
    eng::Vec3 at;
    for (auto& r : rt->world().roots())
      if (r->name.rfind("Slug", 0) == 0 && r->position().y > -40) ++impacts, at = r->position();
    if (type == 5) {
      EXPECT_GT(moved, 0.f) << "pushed along the beam, +x";
      EXPECT_GT(impacts, 0);
      EXPECT_LT(moved, 1.f);
      EXPECT_NEAR(at.x, Get("Crate").position().x - 0.5f - 0.2f, 0.05f);
      Run(0.5f);
      impacts = 0;
      for (auto& r : rt->world().roots()) impacts += r->name.rfind("Slug", 0) == 0 && r->position().y > -40;
      EXPECT_LE(impacts, 12) << "old impacts clear themselves away";
    } else {
      EXPECT_NEAR(moved, 0.f, 1e-5f);
      EXPECT_EQ(impacts, 0);
    }
  }
}

// A beam the effects pack spawns steps through its frames while on, and stops when switched off.
TEST_F(Lasers, ASpawnedBeamStepsThroughItsFramesUntilSwitchedOff) {
  LoadAndFinishFirstWalk(Laser("[20, 5]", R"("SpawnedByPack": true, "FrameStep": 0.1)", "[0, 90, 0]"));
  auto& beam = *Get("L").GetComponent<LaserBeam>();
  beam.BeamFrames = {std::make_shared<eng::Texture>(), std::make_shared<eng::Texture>()};
  Get("L").SetActive(false);
  Get("L").SetActive(true);
  EXPECT_TRUE(beam.IsInvoking("NextFrame"));
  Get("L").SetActive(false);
  EXPECT_FALSE(beam.IsInvoking("NextFrame"));
}

}  // namespace
