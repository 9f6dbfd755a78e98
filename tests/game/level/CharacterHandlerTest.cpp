/*
 * Checks how CharacterHandler picks a hero template from the stored selection and how it replaces
 * a hero in the middle of its walk. The first test loads the scene afresh for each selection; the
 * second changes the selection, calls CreatePlayer by hand and compares the new controller with
 * values saved from the old one. The swap finishes over a step: the old object is gone and the
 * camera follows again only after it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/StoreManager.h"
#include "game/level/Camfollow.h"
#include "game/level/CharacterHandler.h"
#include "game/level/Playercontroller.h"
#include "tests/game/level/LevelScene.h"

namespace {

using Characters = test::LevelTest;

TEST_F(Characters, SelectionOutsideTheTemplatesSpawnsTheNearestHeroAndKeepsTheChoice) {
  struct Case {
    int selected;
    const char* hero;
  };
  // With two templates the choice is clamped to 1..2: 0 and -1 give Hero1, and 9 gives Hero2.
  for (Case c : {Case{1, "Hero1"}, Case{2, "Hero2"}, Case{0, "Hero1"}, Case{-1, "Hero1"},
                 Case{9, "Hero2"}}) {
    StoreManager::Characterselected = c.selected;
    // Opened before the load, so that a message logged during the spawn is caught.
    eng::ScopedLogCapture log;
    Load();
    Run(0.12f);
    ASSERT_TRUE(Playercontroller::Obj) << c.selected;
    EXPECT_EQ(Hero().object().name.rfind(c.hero, 0), 0u) << Hero().object().name;
    EXPECT_EQ(StoreManager::Characterselected, c.selected);
    // -1 is the fresh start's "no choice yet": the first hero, without a word.
    bool outside = c.selected != -1 && (c.selected < 1 || c.selected > 2);
    EXPECT_EQ(log.Contains("selected character " + std::to_string(c.selected)), outside);
  }
}

TEST_F(Characters, SwapMidWalkKeepsPlaceParentPathIndexAndSpeed) {
  StoreLevel(2);
  Load(R"({"name": "Platform", "position": [1, 1]})");
  ASSERT_TRUE(rt->StepUntil([] { return Playercontroller::Obj && Playercontroller::Obj->Movetonextpoint; },
                            2, 0.02f));
  Steps(5);
  Playercontroller& old = Hero();
  old.object().SetParent(&Get("Platform"));
  old.Movetonextpoint = false;  // the roster page holds the walk while it is open
  // Copied now, as the old hero is gone after the step that follows the swap.
  const eng::Vec3 place = old.object().position();
  const auto path = old.Path;
  const int index = old.Pathindexvalue;
  const float target = old.Assignspeedvalue;
  ASSERT_EQ(path.size(), 2u);
  ASSERT_EQ(index, 1);
  eng::Handle<eng::Object> oldObject(&old.object());

  StoreManager::Characterselected = 2;
  CharacterHandler::instance->CreatePlayer();
  EXPECT_FALSE(Cam().Follownow);
  Playercontroller& swapped = Hero();
  ASSERT_NE(&swapped, &old);
  EXPECT_EQ(swapped.object().name.rfind("Hero2", 0), 0u);
  EXPECT_EQ(swapped.object().parent(), &Get("Platform"));
  EXPECT_LT(eng::Distance(swapped.object().position(), place), 1e-5f);
  EXPECT_EQ(swapped.Path, path);
  EXPECT_EQ(swapped.Pathindexvalue, index);
  EXPECT_EQ(swapped.Assignspeedvalue, target);

  Steps();
  EXPECT_FALSE(oldObject);
  EXPECT_TRUE(Cam().Follownow);
  EXPECT_EQ(Cam().Playerref.get(), &swapped);
  // It waits until it is told to walk on, then goes on to the same waypoint.
  Steps(10);
  EXPECT_LT(eng::Distance(swapped.object().position(), place), 1e-5f);
  swapped.Movetonextpoint = true;
  // Index 1 is the last of the two waypoints, so this walk ends at path.back().
  ASSERT_TRUE(rt->StepUntil([&] { return !swapped.Movetonextpoint; }, 3, 0.02f));
  EXPECT_LT(eng::Distance(swapped.object().position(), path.back()), 0.1f);
}

}  // namespace
