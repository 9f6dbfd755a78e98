#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/level/Camfollow.h"
#include "game/level/Playercontroller.h"
#include "tests/game/level/LevelScene.h"

namespace {

class LevelCamera : public test::LevelTest {
 protected:
  eng::Vec3 CamPos() { return Get("Camera").position(); }
  // Where the camera is heading for the hero now.
  eng::Vec3 Goal() {
    eng::Vec3 h = Hero().object().position();
    return {h.x + Cam().Xvalue, h.y + Cam().Yvalue, h.z - Cam().Zoffsetvalue};
  }
};

TEST_F(LevelCamera, ZoneActsOnItsFirstEntryOnly) {
  StoreLevel(2);
  LoadAndFinishFirstWalk(R"({"name": "Zone", "position": [5, 0.75],
      "components": [{"type": "BoxCollider2D", "isTrigger": true},
                     {"type": "CamTrigger", "AssingPlayerSpeed": true, "PlayerSpeed": 5,
                      "Cameraorthographicvalue": 6, "Cameraoffsetvalue": 1.5, "Yvalue": 0.5}]})");
  Hero().Movetonextpointfunc(1);
  ASSERT_TRUE(rt->StepUntil([&] { return Cam().Cameraorthographicsizevalue == 6; }, 3, 0.02f));
  // The walk under way takes the new speed at once.
  EXPECT_EQ(Hero().Assignspeedvalue, 5.f);
  Steps();
  EXPECT_EQ(Hero().Speedvalue, 5.f);
  EXPECT_EQ(Cam().Xoffsetvalue, 1.5f);
  EXPECT_EQ(Cam().Yvalue, 0.5f);
  EXPECT_EQ(Hero().Cameraoffsetvalue, 1.5f);
  ASSERT_TRUE(rt->StepUntil([&] { return !Hero().Movetonextpoint; }, 3, 0.02f));

  // Back through the zone and out again: nothing changes any more.
  Hero().Movetonextpointfunc(0);
  Cam().Cameraorthographicsizevalue = 9;
  Cam().Yvalue = -1;
  ASSERT_TRUE(rt->StepUntil([&] { return Hero().object().position().x < 4; }, 5, 0.02f));
  EXPECT_EQ(Cam().Cameraorthographicsizevalue, 9.f);
  EXPECT_EQ(Cam().Yvalue, -1.f);
  EXPECT_EQ(Hero().Assignspeedvalue, 2.f);
}

TEST_F(LevelCamera, StandingHeroIsSettledOnWithTwiceTheStepWhateverTheWalkingRate) {
  StoreLevel(2);
  LoadAndFinishFirstWalk();
  ASSERT_EQ(Hero().Assignspeedvalue, 0.f);
  Cam().speed = 500;  // left from a fast walk
  Steps(200);
  eng::Vec3 start = Goal() + eng::Vec3{-10, 4, 0};
  Get("Camera").SetPosition(start);
  Steps();
  const float f = 2 * 0.02f;
  eng::Vec3 expected = start + (Goal() - start) * f;
  EXPECT_LT(eng::Distance(CamPos(), expected), 1e-4f);
  for (int i = 0; i < 300; ++i) {
    Steps();
    ASSERT_LE(CamPos().x, Goal().x + 1e-4f);
    ASSERT_GE(CamPos().y, Goal().y - 1e-4f);
  }
  EXPECT_LT(eng::Distance(CamPos(), Goal()), 1e-3f);
}

TEST_F(LevelCamera, FastWalkingRateStopsAtTheHeroNotPastIt) {
  StoreLevel(2);
  LoadAndFinishFirstWalk();
  Hero().Movetonextpointfunc(1);
  Cam().speed = 1e6f;  // speed × dt far above 1
  Get("Camera").SetPosition(Goal() + eng::Vec3{-30, 0, 0});
  // The camera steps before the hero does, so it trails by at most the hero's own step.
  for (int i = 0; i < 20; ++i) {
    Steps();
    ASSERT_LE(CamPos().x, Goal().x + 1e-4f);
    ASSERT_LT(eng::Distance(CamPos(), Goal()), 3 * 0.02f + 1e-4f);
  }
}

TEST_F(LevelCamera, ZoomOpensFromNothingWithBothCamerasAndTheLiquidTogether) {
  StoreLevel(2);
  Load();
  ASSERT_TRUE(rt->StepUntil([] { return bool(Playercontroller::Obj); }, 1, 0.02f));
  Steps();  // the hero starts and takes the camera
  float last = Cam().valuenew;
  EXPECT_LT(last, 1.f);
  for (int i = 0; i < 400; ++i) {
    Steps();
    float v = Cam().valuenew;
    ASSERT_GE(v, last);
    ASSERT_LE(v, Cam().Cameraorthographicsizevalue + 1e-5f);
    last = v;
  }
  EXPECT_NEAR(last, 10.f, 0.01f);  // the first walk's size
  EXPECT_EQ(rt->Get<eng::Camera>("Camera").orthographicSize, last);
  EXPECT_EQ(rt->Get<eng::Camera>("Camera/Water").orthographicSize, last);
  EXPECT_EQ(Get("Camera/Liquid").localScale(), (eng::Vec3{2 * last, 2 * last, 2 * last}));
}

}  // namespace

namespace {

TEST_F(LevelCamera, ExtraCameraSwitchedOnAfterTheSpawnSticksToTheHero) {
  StoreLevel(2);
  Load(R"({"name": "Ripple", "active": false, "position": [0, 3, -5],
           "components": [{"type": "Camera"},
             {"type": "RippleCamfollow", "Thiscamera": {"ref": "Ripple"}, "Xvalue": 0.5}]})");
  ASSERT_TRUE(rt->StepUntil([] { return Playercontroller::Obj && Playercontroller::Obj->Movetonextpoint; },
                            2, 0.02f));
  Get("Ripple").SetActive(true);
  Steps();
  EXPECT_EQ(rt->Get<eng::Camera>("Ripple").orthographicSize, 1.f);
  for (int i = 0; i < 10; ++i) {
    Steps();
    eng::Vec3 h = Hero().object().position();
    // No easing: wherever the hero is after the step, the camera is with it.
    ASSERT_LT(eng::Distance(Get("Ripple").position(), h + eng::Vec3{0.5f, 0, -20}), 0.061f);
  }
}

}  // namespace
