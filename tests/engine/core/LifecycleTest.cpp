/*
 * Tests the life of objects and components: the order of created, enabled, started, disabled and
 * destroyed calls, then survival across scene loads, reparenting, lookup and copying. Tests load a
 * small scene from JSON, act on it, and compare either the journal that the Recorder components
 * write to or the objects themselves.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "tests/support/Recorder.h"

using eng::Runtime;
using test::Journal;
using test::Recorder;
using Lines = std::vector<std::string>;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  // The journal is shared by the tests in the process, so lines left by an earlier one would spoil
  // exact comparisons.
  void SetUp() override { Journal().clear(); }
  Runtime rt;
};

TEST_F(Lifecycle, LoadCreatesEveryComponentBeforeAnyStarts) {
  rt.LoadSceneJson(R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "A1"}, {"type": "Recorder", "label": "A2"}],
     "children": [{"name": "C", "components": [{"type": "Recorder", "label": "C"}]}]},
    {"name": "B", "components": [{"type": "Recorder", "label": "B"}]}]})");
  // Creation goes depth first: an object's own components in list order, then its children, then
  // its next sibling, with each component enabled before the next is created.
  EXPECT_EQ(Journal(), (Lines{"A1.created", "A1.enabled", "A2.created", "A2.enabled", "C.created",
                              "C.enabled", "B.created", "B.enabled"}));
  Journal().clear();
  rt.Step();
  EXPECT_EQ(Journal(), (Lines{"A1.started", "A2.started", "C.started", "B.started"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnFirstActivationOnly) {
  rt.LoadSceneJson(R"({"objects": [{"name": "Level", "active": false,
    "components": [{"type": "Recorder", "label": "L"}]}]})");
  rt.Step();
  EXPECT_TRUE(Journal().empty());
  eng::Object& level = rt.Get("Level");
  level.SetActive(true);
  rt.Step();
  level.SetActive(false);
  level.SetActive(true);
  rt.Step();
  // The second activation adds just an enabled line: created and started come once in a
  // component's life.
  EXPECT_EQ(Journal(), (Lines{"L.created", "L.enabled", "L.started", "L.disabled", "L.enabled"}));
}

TEST_F(Lifecycle, PageThatDeactivatesItselfWhenCreatedGetsItsDisabledCall) {
  rt.LoadSceneJson(R"({"objects": [{"name": "Page",
    "components": [{"type": "Recorder", "label": "P", "deactivateWhenCreated": true}]}]})");
  rt.Step();
  // Created turned the object off, yet enabled still follows and is paired with disabled. No
  // started appears, since the object is inactive by the time the frame runs; it comes after the
  // later activation.
  EXPECT_EQ(Journal(), (Lines{"P.created", "P.enabled", "P.disabled"}));
  EXPECT_FALSE(rt.Get("Page").activeSelf());
  rt.Get("Page").SetActive(true);
  rt.Step();
  EXPECT_EQ(Journal().back(), "P.started");
}

TEST_F(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
  rt.LoadSceneJson(R"({"objects": [{"name": "A",
    "components": [{"type": "Recorder", "label": "A", "enabled": false}]}]})");
  rt.Step();
  // On an active object a disabled component is still created; enabled and started wait for
  // SetEnabled.
  EXPECT_EQ(Journal(), (Lines{"A.created"}));
  rt.Get<Recorder>("A").SetEnabled(true);
  rt.Step();
  EXPECT_EQ(Journal(), (Lines{"A.created", "A.enabled", "A.started"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  rt.LoadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "A"}],
    "children": [{"name": "B", "components": [{"type": "Recorder", "label": "B"}]}]}]})");
  rt.Step();
  eng::Handle<eng::Object> a = &rt.Get("A");
  eng::Handle<Recorder> b = rt.Get("A/B").GetComponent<Recorder>();
  rt.world().Destroy(a.get());
  EXPECT_TRUE(a);  // still there for the rest of this frame
  Journal().clear();
  rt.Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(rt.Find("A"), nullptr);
  // The whole subtree is disabled before any of it is destroyed, parent before child in both
  // passes.
  EXPECT_EQ(Journal(), (Lines{"A.disabled", "B.disabled", "A.destroyed", "B.destroyed"}));
}

TEST_F(Lifecycle, SurvivorsOutliveSceneLoadsAndTheRestIsDestroyed) {
  rt.LoadSceneJson(R"({"objects": [{"name": "Manager", "components": [{"type": "Recorder", "label": "M"}]},
                                   {"name": "Page", "components": [{"type": "Recorder", "label": "P"}]}]})");
  rt.world().DontDestroyOnLoad(&rt.Get("Manager"));
  eng::Handle<Recorder> manager = rt.Get("Manager").GetComponent<Recorder>();
  eng::Handle<Recorder> page = rt.Get("Page").GetComponent<Recorder>();
  rt.LoadSceneJson(R"({"objects": [{"name": "Other"}]})");
  // The load itself clears the old scene, with no step needed before the handles of destroyed
  // components turn false.
  EXPECT_TRUE(manager);
  EXPECT_FALSE(page);
  EXPECT_NE(rt.Find("Manager"), nullptr);
  EXPECT_NE(rt.Find("Other"), nullptr);
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPlace) {
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Platform", "position": [3, 2], "rotation": 90, "scale": 2},
    {"name": "Hero", "position": [5, 2]}]})");
  eng::Object& hero = rt.Get("Hero");
  hero.SetParent(&rt.Get("Platform"));
  EXPECT_NEAR(hero.position().x, 5, 1e-5);
  EXPECT_NEAR(hero.position().y, 2, 1e-5);
  EXPECT_NEAR(hero.localPosition().y, -1, 1e-5);  // (2, 0) turned back by 90 degrees, halved
  EXPECT_NEAR(hero.lossyScale().x, 1, 1e-5);
  // Hero sits at world offset (2, 0) from Platform, so moving Platform to the origin takes it to x
  // = 2, and leaving the parent keeps it there.
  rt.Get("Platform").SetPosition({0, 0, 0});
  EXPECT_NEAR(hero.position().x, 2, 1e-5);
  hero.SetParent(nullptr);
  EXPECT_NEAR(hero.position().x, 2, 1e-5);
  EXPECT_EQ(hero.parent(), nullptr);
}

TEST_F(Lifecycle, LookupByTypeFindsSubclassesAndSkipsInactiveChildren) {
  rt.LoadSceneJson(R"({"objects": [{"name": "Root", "children": [
    {"name": "Off", "active": false, "components": [{"type": "Recorder", "label": "off"}]},
    {"name": "On", "components": [{"type": "Recorder", "label": "on"}]}]}]})");
  eng::Object& root = rt.Get("Root");
  EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>()->label, "on");
  // Passing true admits inactive objects, and Off stands first among the children, so its
  // component is found ahead of On's.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true)->label, "off");
  EXPECT_EQ(root.GetComponentInChildren<eng::Component>()->object().name, "On");
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
}

TEST_F(Lifecycle, InstantiateCopiesFieldsAndPointsInnerReferencesIntoTheCopy) {
  rt.LoadSceneJson(R"({"objects": [{"name": "Outside"}, {"name": "Src",
    "components": [{"type": "Recorder", "label": "S", "target": {"ref": "Src/Kid"}},
                   {"type": "Recorder", "label": "T", "target": {"ref": "Outside"}}],
    "children": [{"name": "Kid"}]}]})");
  eng::Object& src = rt.Get("Src");
  eng::Object* copy = rt.world().Instantiate(src, {4, 0, 0}, {});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Recorder>()->label, "S");
  EXPECT_NE(copy->Find("Kid"), nullptr);
  EXPECT_NE(copy->Find("Kid"), src.Find("Kid"));
  auto recorders = copy->GetComponents<Recorder>();
  // Kid lies inside the copied tree, so the reference moves to the copy's Kid; Outside lies beyond
  // it and stays shared.
  EXPECT_EQ(recorders[0]->target.get(), copy->Find("Kid"));
  EXPECT_EQ(recorders[1]->target.get(), rt.Find("Outside"));
  EXPECT_EQ(copy->position().x, 4);
  EXPECT_EQ(Journal().back(), "T.enabled");  // an active copy is created at once
}

}  // namespace
