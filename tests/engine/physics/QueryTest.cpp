/*
 * Checks ray casts, overlap queries and layer rules against small scenes loaded from JSON. The
 * query tests load the beam scene, step it once and compare each answer with positions worked out
 * from the collider sizes. The layer tests put a layer table or file into the physics world, then
 * read the result back through the `Physics2D` functions or watch which bodies land.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Runtime.h"

using eng::Collider2D;
using eng::Runtime;
using eng::Vec2;
namespace Physics2D = eng::Physics2D;

namespace {

// A shield between a laser at the origin and the hero, a trigger zone before them both.
constexpr const char* kBeamScene = R"({"objects": [
  {"name": "Zone", "position": [1, 0], "components": [{"type": "BoxCollider2D", "size": [0.2, 2], "isTrigger": true}]},
  {"name": "Shield", "position": [2, 0], "components": [{"type": "BoxCollider2D", "size": [0.2, 2]}]},
  {"name": "Hero", "tag": "Player", "position": [5, 0], "components": [{"type": "Rigidbody2D", "bodyType": 1},
    {"type": "CapsuleCollider2D", "size": [0.5, 1.5]}]}]})";

TEST(Raycast, ShieldStopsTheRayUntilItIsSwitchedOff) {
  Runtime rt;
  rt.LoadSceneJson(kBeamScene);
  rt.Step();
  eng::RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.object(), &rt.Get("Shield"));
  // The shield is 0.2 wide and centred at x 2, so its near face is at 2 - 0.1 = 1.9. The fraction
  // is that distance over the ray's reach, 1.9 / 100 = 0.019. The zone at x 1 is nearer, but
  // triggers are passed over by default.
  EXPECT_NEAR(hit.point.x, 1.9f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
  EXPECT_NEAR(hit.distance, 1.9f, 1e-4f);
  EXPECT_NEAR(hit.fraction, 0.019f, 1e-5f);
  EXPECT_EQ(hit.rigidbody(), nullptr);

  rt.Get("Shield").SetActive(false);
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 100);
  ASSERT_TRUE(hit) << "at once, without waiting for a step";
  EXPECT_EQ(hit.object()->tag, "Player");
  // The capsule is 0.5 wide around x 5, which puts its near side at 4.75.
  EXPECT_NEAR(hit.point.x, 4.75f, 1e-3f);
  EXPECT_EQ(hit.rigidbody(), &rt.Get<eng::Rigidbody2D>("Hero"));

  rt.Get("Shield").SetActive(true);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100).object(), &rt.Get("Shield"));
}

TEST(Raycast, MaskTriggersDistanceAndDirection) {
  Runtime rt;
  rt.LoadSceneJson(kBeamScene);
  rt.Get("Shield").layer = 8;
  rt.Step();
  // Every bit is set except bit 8, the shield's layer, so the ray goes on to the hero.
  int allButEight = ~(1 << 8);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, allButEight).object(), &rt.Get("Hero"));
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, eng::kAllLayers, true).object(), &rt.Get("Zone"));
  // The reach of 1.5 ends short of the shield's face at 1.9; it does cross the zone, which does
  // not count here.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.5f)) << "out of reach";
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 100)) << "nothing behind the laser";
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 100)) << "no direction, no ray";
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {10, 0}).object(), &rt.Get("Shield")) << "unbounded";
  EXPECT_EQ(Physics2D::Raycast({2, 0}, {1, 0}, 100).object(), &rt.Get("Hero"))
      << "a ray starting inside the shield does not report it";
}

TEST(Raycast, HitTestsFalseOnceItsColliderIsDestroyed) {
  Runtime rt;
  rt.LoadSceneJson(kBeamScene);
  rt.Step();
  eng::RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 100);
  ASSERT_TRUE(hit);
  rt.world().Destroy(&rt.Get("Shield"));
  rt.Step();
  // This is the hit taken before the destruction, not a new cast: a stored result has to notice
  // that its collider is gone.
  EXPECT_FALSE(hit);
  EXPECT_EQ(hit.object(), nullptr);
}

TEST(Overlap, PointAndCircleFindColliders) {
  Runtime rt;
  rt.LoadSceneJson(kBeamScene);
  rt.Step();
  EXPECT_EQ(&Physics2D::OverlapPoint({2.05f, 0.5f})->object(), &rt.Get("Shield"));
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr) << "triggers only when asked";
  EXPECT_EQ(&Physics2D::OverlapPoint({1, 0}, eng::kAllLayers, true)->object(), &rt.Get("Zone"));
  // The circle reaches x 4.5 + 0.3 = 4.8, past the capsule's side at 4.75. Centred at 4.2 it gets
  // only to 4.5 and misses.
  EXPECT_EQ(&Physics2D::OverlapCircle({4.5f, 0}, 0.3f)->object(), &rt.Get("Hero"));
  EXPECT_EQ(Physics2D::OverlapCircle({4.2f, 0}, 0.3f), nullptr);
  // The circle spans x 0.9 to 2.1, which takes in the zone and the shield but not the hero.
  EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 0.6f, eng::kAllLayers, true).size(), 2u);
  EXPECT_TRUE(rt.Get<Collider2D>("Hero").OverlapPoint({5, 0.6f}));
}

class Layers : public ::testing::Test {
 protected:
  Runtime rt;
  eng::PhysicsWorld2D& physics() { return *eng::PhysicsWorld2D::Of(rt.world()); }
};

TEST_F(Layers, IgnoredPairFallsThroughWhileOthersLand) {
  eng::LayerTable t;
  t.names[9] = "Drops";
  t.names[10] = "Floors";
  t.SetIgnore(9, 10, true);
  // The table goes in before the scene loads, so the rule holds from the first step.
  physics().SetLayers(t);
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Floor", "layer": 10, "components": [{"type": "BoxCollider2D", "size": [10, 0.2]}]},
    {"name": "Ghost", "layer": 9, "position": [-1, 1], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2}]},
    {"name": "Drop", "position": [1, 1], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2}]}]})");
  rt.StepSeconds(1.5f);
  EXPECT_LT(rt.Get("Ghost").position().y, -1.f);
  // The floor's top is at 0.1 and the drop's radius is 0.2, so it rests with its centre at 0.3.
  EXPECT_NEAR(rt.Get("Drop").position().y, 0.3f, 0.02f);
  // The pair was set as 9, 10 and is read as 10, 9: the order of the two layers makes no
  // difference.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(10, 9));
  // "Nothing" names no layer and adds no bit to the mask.
  EXPECT_EQ(Physics2D::GetMask({"Drops", "Floors", "Nothing"}), (1 << 9) | (1 << 10));

  // Switched at run time, the pair stops touching at once, even if the drop had gone to sleep.
  Physics2D::IgnoreLayerCollision(0, 10);
  rt.StepSeconds(1.f);
  EXPECT_LT(rt.Get("Drop").position().y, -1.f);
}

TEST_F(Layers, TheGameLayersFileNamesTheLaserLayer) {
  ASSERT_TRUE(physics().LoadLayersFile(std::filesystem::path(eng::build::kContentDir) /
                                       "physics" / "layers.json"));
  EXPECT_EQ(Physics2D::NameToLayer("Default"), 0);
  EXPECT_EQ(Physics2D::NameToLayer("LaserPass"), 8);
  EXPECT_EQ(Physics2D::LayerToName(8), "LaserPass");
  EXPECT_EQ(Physics2D::NameToLayer("NoSuchLayer"), -1);
}

TEST_F(Layers, BadFileIsReportedOnceWithItsNameAndLeavesEveryLayerColliding) {
  auto file = std::filesystem::temp_directory_path() / "pe-bad-layers.json";
  struct Case {
    const char* text;
    const char* mentions;
  };
  // The four texts fail in different ways: an unknown layer name, a layer number out of range,
  // names that are not strings, and JSON cut short.
  for (Case c : {Case{R"({"layers": ["Default"], "ignore": [["Default", "Nope"]]})", "Nope"},
                 Case{R"({"layers": ["Default"], "ignore": [[0, 40]]})", "40"},
                 Case{R"({"layers": [1, 2]})", "layer 0"},
                 Case{R"({"layers": ["Default", )", "parse"}}) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(file) << c.text;
    eng::LayerTable t;
    // A rule set beforehand shows that a failed load clears the old table instead of keeping it.
    t.SetIgnore(3, 4, true);
    physics().SetLayers(t);
    eng::ScopedLogCapture log;
    EXPECT_FALSE(physics().LoadLayersFile(file)) << c.text;
    ASSERT_EQ(log.Lines().size(), 1u) << c.text;
    EXPECT_NE(log.Lines()[0].find(file.string()), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(c.mentions), std::string::npos) << log.Lines()[0];
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 4)) << c.text;
  }
  std::filesystem::remove(file);
}

}  // namespace
