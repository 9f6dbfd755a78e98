/*
 * Checks when the hints under the help manager appear and disappear, using a pin, a gate and a
 * trigger zone in one small scene. On level 1 the first hint shows from the start, a pin move
 * hides the hints, and the zone brings up its own hint once. On level 2 the manager is inactive
 * and nothing shows. SetLevel comes before Load, because the level decides the state the scene
 * starts in.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Gestures.h"
#include "game/pieces/HelpHandler.h"
#include "tests/game/pieces/PieceScene.h"

namespace input = eng::input;

namespace {

// Two hints under the manager, the first showing; a pin that moves 0.2 s after its swipe and
// then switches on "Gate"; a zone on the hero's way that asks for hint 1.
constexpr const char* kHints = R"(
  {"name": "Help", "components": [{"type": "HelpHandler", "HelpObj": [{"ref": "Help/H0"}, {"ref": "Help/H1"}]}],
   "children": [{"name": "H0"}, {"name": "H1", "active": false}]},
  {"prefab": "prefabs/pieces/Pin", "name": "A", "components": {"MoveThePin":
    {"MoveTime": 0.2, "EnableObject": [{"ref": "Gate"}]}}},
  {"name": "Gate", "active": false},
  {"name": "Zone", "position": [0, -6], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2]},
    {"type": "HelpTrigger", "HelpNo": 1, "showTme": 0.1}]},
  {"name": "Walker", "tag": "Player", "position": [-5, -6], "components": [
    {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})";

class Hints : public test::PieceTest {
 protected:
  bool shown(const char* hint) { return rt.Get(std::string("Help/") + hint).activeInHierarchy(); }
  // Places the walker in the zone and then takes it out again, so each call is a separate entry.
  // The 0.2 s inside is longer than the zone's showTme of 0.1.
  void WalkThroughZone() {
    rt.Get("Walker").SetPosition({0, -6, 0});
    rt.StepSeconds(0.2f);
    rt.Get("Walker").SetPosition({-5, -6, 0});
    rt.StepSeconds(0.2f);
  }
};

TEST_F(Hints, OnTheFirstLevelAPinMoveHidesThemOneFrameAfterItTakesEffect) {
  SetLevel(1);
  Load(kHints);
  ASSERT_TRUE(shown("H0"));
  input::Swipe(rt, {0, 0}, {3, 0});
  // The gate opening marks the frame in which the pin's move takes effect. The hint is still
  // visible in that frame and goes with the next one.
  ASSERT_TRUE(rt.StepUntil([&] { return rt.Get("Gate").activeSelf(); }, 1));
  EXPECT_TRUE(shown("H0"));
  rt.Step();
  EXPECT_FALSE(shown("H0"));
  EXPECT_FALSE(shown("H1"));
}

TEST_F(Hints, ZoneShowsItsHintOnlyForTheHerosFirstEntry) {
  SetLevel(1);
  Load(kHints);
  WalkThroughZone();
  EXPECT_FALSE(shown("H0"));
  EXPECT_TRUE(shown("H1"));
  // Hidden by hand so that a second showing would be noticed; the next walk through the zone must
  // leave it hidden.
  rt.Get("Help/H1").SetActive(false);
  WalkThroughZone();
  EXPECT_FALSE(shown("H1"));
}

TEST_F(Hints, OnOtherLevelsNoHintIsEverShown) {
  SetLevel(2);
  Load(kHints);
  EXPECT_FALSE(rt.Get("Help").activeSelf());
  EXPECT_FALSE(shown("H0"));
  WalkThroughZone();
  input::Swipe(rt, {0, 0}, {3, 0});
  rt.StepSeconds(0.5f);
  EXPECT_FALSE(shown("H0"));
  EXPECT_FALSE(shown("H1"));
  // The open gate proves that the swipe did move the pin, so the missing hints are not down to a
  // swipe that failed.
  EXPECT_TRUE(rt.Get("Gate").activeSelf());
}

}  // namespace
