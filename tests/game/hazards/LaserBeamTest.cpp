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

}  // namespace
