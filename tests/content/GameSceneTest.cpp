// The level scene "Game" as the player gets it: the real scene file, its levels and heroes,
// played headless from the load.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "game/core/StoreManager.h"
#include "game/level/Camfollow.h"
#include "game/level/Checkpoint.h"
#include "game/level/Levelshandler.h"
#include "game/level/Playercontroller.h"
#include "game/level/Pointhandler.h"
#include "tests/support/GameSession.h"

namespace {

constexpr float kDt = eng::Runtime::kDefaultDt;
// The top of the view is the HUD's: the level leaves it free.
constexpr float kHudBand = 2.5f;

class GameScene : public test::GameSession {
 protected:
  eng::Object& level(int n) { return rt_->Get("Levels/Level" + std::to_string(n)); }

  // Steps until the hero stands at the end of the walk under way (or the level has ended).
  bool WalkEnds(float maxSeconds) {
    return rt_->StepUntil(
        [&] { return hero() && (!hero()->Movetonextpoint || hero()->Stopnow || Playercontroller::Isdead); },
        maxSeconds);
  }

  // The last waypoint of checkpoint `k` of the running level.
  eng::Vec3 EndOf(int k) {
    auto& points = Pointhandler::Obj->Allpoints;
    EXPECT_LT(k, int(points.size()));
    return points[k]->Waypoints().back();
  }

  float PathLength(int k) {
    auto w = Pointhandler::Obj->Allpoints[k]->Waypoints();
    float length = 0;
    for (size_t i = 1; i < w.size(); ++i) length += (w[i] - w[i - 1]).Length();
    return length;
  }

  void ExpectHeroInView(const std::string& when) {
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    eng::Vec3 c = cam->object().position();
    eng::Vec2 half = cam->HalfExtents();
    eng::Vec3 feet = hero()->object().position();
    float head = feet.y + 1.5f;
    EXPECT_GT(feet.x, c.x - half.x) << when;
    EXPECT_LT(feet.x, c.x + half.x) << when;
    EXPECT_GT(feet.y, c.y - half.y) << when;
    EXPECT_LT(head, c.y + half.y - kHudBand) << when;
  }

};


TEST_F(GameScene, FirstLevelPutsTheHeroOnItsMarkerThenWalksCheckpointZero) {
  Load(1);
  EXPECT_TRUE(level(1).activeSelf());
  EXPECT_FALSE(level(2).activeSelf());
  EXPECT_FALSE(level(3).activeSelf());

  rt().StepSeconds(0.2f);
  ASSERT_NE(hero(), nullptr);
  EXPECT_EQ(hero()->object().tag, "Player");
  eng::Vec3 marker = rt().Get("Levels/Level1/PlayerPosi").position();
  EXPECT_LT(eng::Distance(hero()->object().position(), marker), 1e-3f);
  // The view opens on the hero, zooming out from it.
  EXPECT_NEAR(eng::Camera::main()->object().position().x, marker.x, 1e-3f);

  // It stands there until the first walk, 0.5 s after the spawn.
  rt().StepSeconds(0.35f);
  EXPECT_LT(eng::Distance(hero()->object().position(), marker), 1e-3f);
  EXPECT_FALSE(hero()->Movetonextpoint);

  float walk = PathLength(0) / Pointhandler::Obj->Allpoints[0]->Assignspeedtoplayer;
  ASSERT_TRUE(rt().StepUntil([&] { return hero()->Movetonextpoint; }, 0.2f));
  float started = rt().time().time;
  ASSERT_TRUE(WalkEnds(walk + 1.f));
  EXPECT_NEAR(rt().time().time - started, walk, 0.1f);
  EXPECT_NEAR(started, 0.6f, 0.05f);
  EXPECT_LT(eng::Distance(hero()->object().position(), EndOf(0)), 0.1f);
  EXPECT_FALSE(Playercontroller::Isdead);

  rt().StepSeconds(2.5f);  // the camera settles on the waiting hero
  ExpectHeroInView("waiting at the end of checkpoint 0");
}

struct Route {
  int level;
  std::vector<int> checkpoints;  // sent after the first walk, in order
  bool wins;
  std::vector<std::string> cameraZones;  // the camera trigger zones the route passes
};

void PrintTo(const Route& r, std::ostream* os) {
  *os << "level " << r.level << (r.wins ? " won" : " lost");
}

class LevelRoute : public GameScene, public ::testing::WithParamInterface<Route> {};

TEST_P(LevelRoute, PlaysFromLoadToItsEnd) {
  const Route& r = GetParam();
  Load(r.level);
  EXPECT_EQ(Levelshandler::Levelnumber, r.level);
  rt().StepSeconds(0.2f);
  ASSERT_NE(hero(), nullptr);
  ASSERT_TRUE(rt().StepUntil([&] { return hero()->Movetonextpoint; }, 1.f));
  ASSERT_TRUE(WalkEnds(10.f));
  ASSERT_FALSE(Playercontroller::Isdead);
  ASSERT_FALSE(hero()->Stopnow);
  rt().StepSeconds(2.5f);
  ExpectHeroInView("waiting at the end of checkpoint 0");

  for (int k : r.checkpoints) {
    hero()->Movetonextpointfunc(k);
    ASSERT_TRUE(hero()->Movetonextpoint) << "checkpoint " << k;
    ASSERT_TRUE(WalkEnds(15.f)) << "checkpoint " << k;
  }
  rt().StepSeconds(0.5f);
  for (auto& zone : r.cameraZones) {
    auto* c = level(r.level).Find(zone)->GetComponent<eng::Collider2D>();
    EXPECT_FALSE(c->enabled()) << zone << " did not act";
  }

  eng::Animator* anim = hero()->Playeranim.get();
  ASSERT_NE(anim, nullptr);
  if (r.wins) {
    EXPECT_TRUE(hero()->Stopnow);
    EXPECT_FALSE(Playercontroller::Isdead);
    EXPECT_EQ(anim->currentState(), "Finish");
    EXPECT_TRUE(Camfollow::Obj->CelebrationEffect->activeSelf());
    rt().StepSeconds(2.f);
    ExpectHeroInView("in the exit");
  } else {
    EXPECT_TRUE(Playercontroller::Isdead);
    EXPECT_FALSE(hero()->Stopnow);
    EXPECT_EQ(anim->currentState(), "Die");
    EXPECT_FALSE(Camfollow::Obj->CelebrationEffect->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Game, LevelRoute,
                         ::testing::Values(Route{1, {1}, true, {"CenterTrigger"}},
                                           Route{2, {1}, true, {"FallTrigger", "LandTrigger"}},
                                           Route{3, {1}, true, {"CenterTrigger"}}, Route{3, {2}, false, {}}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) +
                                  (info.param.wins ? "Won" : "LostInTheLava");
                         });

}  // namespace
