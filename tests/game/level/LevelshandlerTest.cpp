#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Camfollow.h"
#include "game/level/Levelshandler.h"
#include "game/level/Playercontroller.h"
#include "tests/game/level/LevelScene.h"

namespace {

using Levels = test::LevelTest;

int ActiveLevel(eng::Runtime& rt) {
  int active = 0;
  for (int n = 1; n <= 3; ++n)
    if (rt.Get("Levels/Level" + std::to_string(n)).activeSelf()) {
      if (active) return -1;  // more than one
      active = n;
    }
  return active;
}

TEST_F(Levels, AbsentLevelKeyPlaysLevelOneAlone) {
  Load();
  EXPECT_EQ(ActiveLevel(*rt), 1);
  EXPECT_EQ(Levelshandler::Levelnumber, 1);
  EXPECT_FALSE(store->HasKey("LEVELSUNLOCK"));
}

// Past the last level every level has been passed (the game stores one past the last then, and
// a version with more levels may have stored more): it plays level 1 again, as the
// congratulations panel promised, without a word in the log. Below 1 the game never writes:
// that is damage, named in the log, and plays level 1 too. The store is left as it is.
TEST_F(Levels, StoredLevelOutsideTheLevelsPlaysLevelOneAndTheStoreIsKept) {
  struct Case {
    int stored;
    int played;
    bool warned;
  };
  for (Case c : {Case{2, 2, false}, Case{3, 3, false}, Case{4, 1, false}, Case{0, 1, true},
                 Case{-4, 1, true}, Case{5, 1, false}, Case{99, 1, false}}) {
    StoreLevel(c.stored);
    eng::ScopedLogCapture log;
    Load();
    EXPECT_EQ(ActiveLevel(*rt), c.played) << c.stored;
    EXPECT_EQ(Levelshandler::Levelnumber, c.played) << c.stored;
    EXPECT_EQ(store->GetInt("LEVELSUNLOCK"), c.stored);
    EXPECT_EQ(log.Contains("\"LEVELSUNLOCK\" = " + std::to_string(c.stored)), c.warned) << c.stored;
  }
}

TEST_F(Levels, StoredLastLevelIsTheLastForTheEndPages) {
  StoreLevel(3);
  Load();
  EXPECT_GE(Levelshandler::Levelnumber, Levelshandler::Obj->NumberOfLevels());
  StoreLevel(2);
  Load();
  EXPECT_LT(Levelshandler::Levelnumber, Levelshandler::Obj->NumberOfLevels());
}

TEST_F(Levels, LiquidMeshTakesTheLevelsMaterial) {
  struct Case {
    int level;
    const char* material;
  };
  // Level 1 is acid, level 2 leaves the default, level 3 is water.
  for (Case c : {Case{1, "acid"}, Case{2, "lava"}, Case{3, "water"}}) {
    StoreLevel(c.level);
    Load();
    auto& liquid = rt->Get<eng::MeshRenderer>("Camera/Liquid");
    ASSERT_TRUE(liquid.sharedMaterial()) << c.level;
    EXPECT_EQ(liquid.sharedMaterial()->name, c.material) << c.level;
  }
}

TEST_F(Levels, HeroIsSpawnedAtTheStartMarkerAndWalksHalfASecondLater) {
  StoreLevel(2);
  Load();
  rt->StepSeconds(0.06f, 0.02f);
  EXPECT_FALSE(Playercontroller::Obj);
  rt->StepSeconds(0.06f, 0.02f);
  ASSERT_TRUE(Playercontroller::Obj);
  EXPECT_EQ(Hero().object().position(), (eng::Vec3{-1, 0, 0}));
  Steps();
  EXPECT_EQ(Cam().Playerref.get(), &Hero());
  EXPECT_TRUE(Cam().Follownow);

  rt->StepSeconds(0.4f, 0.02f);
  EXPECT_EQ(Hero().object().position(), (eng::Vec3{-1, 0, 0}));
  EXPECT_FALSE(Hero().Movetonextpoint);
  rt->StepSeconds(0.12f, 0.02f);
  ASSERT_TRUE(Hero().Nextpoint);
  EXPECT_EQ(Hero().Nextpoint->name, "C0");
  EXPECT_TRUE(Hero().Movetonextpoint);
  // It jumped to the first waypoint and is on its way to the second.
  EXPECT_GE(Hero().object().position().x, 0.f);
  EXPECT_LT(Hero().object().position().x, 2.f);
}

}  // namespace
