/*
 * Drives sliding pins built from the game's prefab with simulated presses, drags and swipes, then
 * reads back flags, animator state, collider, pin sound and the checkpoint the hero was given. A
 * test writes its pins as JSON, loads them into the shared stage, makes its gestures and steps the
 * clock, because what a move does to other objects waits for the pin's MoveTime. Flags such as
 * isLastMove change at once, so they are checked straight after a swipe.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Collider3D.h"
#include "engine/input/Gestures.h"
#include "game/level/Playercontroller.h"
#include "game/pieces/MoveThePin.h"
#include "game/pieces/PinContrloller.h"
#include "tests/game/pieces/PieceScene.h"

namespace input = eng::input;
using eng::Vec3;

namespace {

// A pin from the game's prefab at `y`, with MoveThePin fields given as JSON members.
std::string Pin(const std::string& name, float y, const std::string& fields = "") {
  // `fields` is pasted unescaped between the braces, so it must be bare JSON members separated by
  // commas; left empty it gives an empty block. The result carries no comma of its own, so callers
  // put one between two pins.
  return R"({"prefab": "prefabs/pieces/Pin", "name": ")" + name + R"(", "position": [0, )" +
         std::to_string(y) + R"(], "components": {"MoveThePin": {)" + fields + "}}}";
}

// The helpers look the pin up by name on every call, so they stay valid when a test loads a new
// scene in a loop.
class SlidingPin : public test::PieceTest {
 protected:
  MoveThePin& pin(const std::string& name) { return rt.Get<MoveThePin>(name); }
  bool touchable(const std::string& name) {
    return rt.Get(name).GetComponent<eng::Collider3D>()->enabled();
  }
  std::string state(const std::string& name) { return pin(name).Anim->currentState(); }

  // Press at `from`, drag in `steps` frames to `to`, release there; counts how often the
  // pin's animator entered "lock" meanwhile.
  int SwipeCountingLocks(const std::string& name, Vec3 from, Vec3 to, int steps = 4) {
    int entries = 0;
    std::string last = state(name);
    float lastTime = pin(name).Anim->stateTime();
    auto look = [&] {
      const eng::Animator& a = *pin(name).Anim;
      // Lock may restart while it is already playing, which the state name alone would hide. A
      // state time that runs backwards, say from 0.1 to 0, counts as a new entry, while 0.1 to
      // 0.12 is the same one going on.
      if (a.currentState() == "lock" && (last != "lock" || a.stateTime() < lastTime)) ++entries;
      last = a.currentState();
      lastTime = a.stateTime();
    };
    input::Press(rt, from);
    look();
    for (int i = 1; i <= steps; ++i) {
      // With 4 steps from x = 0 to 3 the drags land on 0.75, 1.5, 2.25 and 3. The last one is
      // already at `to`, so the release adds no movement.
      input::Drag(rt, from + (to - from) * (float(i) / float(steps)));
      look();
    }
    input::Release(rt, to);
    look();
    return entries;
  }
};

TEST_F(SlidingPin, OnlyTheSwipeAlongItsDirectionMovesIt) {
  struct Case {
    const char* what;
    int type;  // up, down, left, right
    Vec3 to;   // from the pin's middle
    bool moves;
  };
  // The three slanted cases show that the sign along the pin's own axis decides, not the main
  // direction of the swipe: (3, 0.02) moves an up pin and (3, -0.02) does not.
  const Case cases[] = {
      {"up, swiped up", 0, {0, 2}, true},
      {"up, swiped down", 0, {0, -2}, false},
      {"down, swiped down", 1, {0, -2}, true},
      {"down, swiped up", 1, {0, 2}, false},
      {"left, swiped left", 2, {-2, 0}, true},
      {"left, swiped right", 2, {2, 0}, false},
      {"right, swiped right", 3, {2, 0}, true},
      {"right, swiped left", 3, {-2, 0}, false},
      {"up, sideways but slightly up", 0, {3, 0.02f}, true},
      {"up, sideways but slightly down", 0, {3, -0.02f}, false},
      {"left, steeply down and a little left", 2, {-0.02f, -1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(Pin("A", 0, R"("CurrentMoveType": )" + std::to_string(c.type)));
    input::Swipe(rt, {0, 0}, c.to);
    EXPECT_EQ(pin("A").isLastMove, c.moves);
    // A moved pin has its collider switched off, so it can't be grabbed again; a refused one must
    // stay touchable.
    EXPECT_EQ(touchable("A"), !c.moves);
    EXPECT_EQ(state("A"), c.moves ? "move" : "idle");
    EXPECT_EQ(PinSounds(), c.moves ? 1 : 0);
  }
}

TEST_F(SlidingPin, PressAndReleaseWithoutMovingLeavesItArmed) {
  Load(Pin("A", 0));
  input::Tap(rt, {0, 0});
  EXPECT_FALSE(pin("A").isLastMove);
  // isMouseDown outlives the release here. It drops when the pin really moves, as the last check
  // shows.
  EXPECT_TRUE(pin("A").isMouseDown);
  input::Swipe(rt, {0, 0}, {2, 0});
  EXPECT_TRUE(pin("A").isLastMove);
  EXPECT_FALSE(pin("A").isMouseDown);
}

TEST_F(SlidingPin, LockedPinPlaysLockOncePerPressAndNeverThePinSound) {
  Load(Pin("A", 0, R"("isLock": true)"));
  EXPECT_TRUE(rt.Get("A/Padlock").activeSelf());
  EXPECT_EQ(SwipeCountingLocks("A", {0, 0}, {3, 0}, 6), 1);
  // Six drags within one press give one lock, and a fresh press gives one more, so the limit
  // belongs to the press and not to the pin's lifetime.
  EXPECT_EQ(SwipeCountingLocks("A", {0, 0}, {3, 0}, 6), 1);
  EXPECT_EQ(PinSounds(), 0);
  EXPECT_FALSE(pin("A").isLastMove);
  EXPECT_TRUE(touchable("A"));
}

TEST_F(SlidingPin, HeldPinIsFreedOnlyOnceItsHolderHasMoved) {
  Load(Pin("A", 3, R"("Lockthispinref": {"ref": "B"}, "MoveTime": 0.5)") + "," + Pin("B", -3));
  // Nothing in B's own JSON locks it; the flag and the padlock come from A's reference to it.
  EXPECT_TRUE(pin("B").Lockedbyotherpin);
  EXPECT_TRUE(rt.Get("B/Padlock").activeSelf());
  EXPECT_EQ(SwipeCountingLocks("B", {0, -3}, {3, -3}), 1);

  input::Swipe(rt, {0, 3}, {3, 3});
  ASSERT_TRUE(pin("A").isLastMove);
  EXPECT_EQ(SwipeCountingLocks("B", {0, -3}, {3, -3}), 1);  // A's MoveTime has not passed
  EXPECT_FALSE(pin("B").isLastMove);

  rt.StepSeconds(0.5f);
  EXPECT_FALSE(pin("B").Lockedbyotherpin);
  EXPECT_FALSE(rt.Get("B/Padlock").activeSelf());
  input::Swipe(rt, {0, -3}, {3, -3});
  EXPECT_TRUE(pin("B").isLastMove);
  // One sound for A and one for B; the two refused swipes on B added none.
  EXPECT_EQ(PinSounds(), 2);
}

TEST_F(SlidingPin, MoveReleasesItsObjectsButSendsTheHeroOnlyToARealCheckpoint) {
  struct Case {
    int index;
    std::string sentTo;
  };
  // 100, 0 and -1 all leave the hero unsent, though a checkpoint C0 exists; 2 picks the entry at
  // index 2, which is C2.
  const Case cases[] = {{100, ""}, {0, ""}, {-1, ""}, {2, "C2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Load(Pin("A", 0, R"("Moveindexvalue": )" + std::to_string(c.index) +
                         R"(, "MoveTime": 0.5, "EnableObject": [{"ref": "Gate"}],
                            "Disableimmediate": [{"ref": "Wall"}])") +
         R"(, {"name": "Gate", "active": false}, {"name": "Wall"})");
    input::Swipe(rt, {0, 0}, {3, 0});
    // The two waits straddle MoveTime: 0.3 s is short of 0.5 and 0.6 s is past it.
    rt.StepSeconds(0.3f);
    EXPECT_FALSE(rt.Get("Gate").activeSelf());  // not before MoveTime
    rt.StepSeconds(0.3f);
    EXPECT_TRUE(rt.Get("Gate").activeSelf());
    EXPECT_FALSE(rt.Get("Wall").activeSelf());
    EXPECT_EQ(HeroSentTo(), c.sentTo);
  }
}

TEST_F(SlidingPin, MovedPinRewritesTheOtherPinsCheckpoint) {
  Load(Pin("A", 3, R"("Changemovepointindexref": {"ref": "B"}, "Changemoveindexvalue": 3,
                      "MoveTime": 0.2)") +
       "," + Pin("B", -3, R"("Moveindexvalue": 1, "MoveTime": 0.2)"));
  input::Swipe(rt, {0, 3}, {3, 3});
  rt.StepSeconds(0.3f);
  // B was loaded with 1, so the hero going to C3 rather than C1 proves that B reads its index when
  // it moves.
  EXPECT_EQ(pin("B").Moveindexvalue, 3);
  input::Swipe(rt, {0, -3}, {3, -3});
  rt.StepSeconds(0.3f);
  EXPECT_EQ(HeroSentTo(), "C3");
}

TEST_F(SlidingPin, RestrictionPinIsLockedWhenTheMoveTakesEffect) {
  Load(Pin("A", 3, R"("Restrictionpin": {"ref": "B"}, "MoveTime": 0.2)") + "," + Pin("B", -3));
  input::Swipe(rt, {0, 3}, {3, 3});
  rt.StepSeconds(0.3f);
  // B was loaded unlocked, so a lock here can only come from A's move, 0.3 s being past its
  // MoveTime of 0.2.
  EXPECT_EQ(SwipeCountingLocks("B", {0, -3}, {3, -3}), 1);
  EXPECT_FALSE(pin("B").isLastMove);
}

TEST_F(SlidingPin, UndoReturnsOnlyTheSecondOfTwoQuickMoves) {
  Load(Pin("A", 3, R"("MoveTime": 0.5)") + "," + Pin("B", -3, R"("MoveTime": 0.5)"));
  input::Swipe(rt, {0, 3}, {3, 3});
  // This swipe comes before A's 0.5 s are over. isLastMove passes from A to B at once, and that is
  // what the undo goes by.
  input::Swipe(rt, {0, -3}, {3, -3});
  EXPECT_FALSE(pin("A").isLastMove);
  EXPECT_TRUE(pin("B").isLastMove);

  rt.Get<PinContrloller>("Pins").UndoLastmove();
  rt.Step();
  EXPECT_FALSE(pin("B").isLastMove);
  EXPECT_TRUE(touchable("B"));
  EXPECT_EQ(state("B"), "idle");
  // A has lost isLastMove but is still a moved pin: the undo must leave its collider off and its
  // animation in "move".
  EXPECT_FALSE(touchable("A"));
  EXPECT_EQ(state("A"), "move");
  // The undone pin can be moved again.
  input::Swipe(rt, {0, -3}, {3, -3});
  EXPECT_TRUE(pin("B").isLastMove);
}

TEST_F(SlidingPin, SwipesAreIgnoredOnceTheHeroIsDead) {
  Load(Pin("A", 0));
  // This flag is static and outlives the scene, so it has to be put back at the end or later tests
  // would start with a dead hero.
  Playercontroller::Isdead = true;
  input::Swipe(rt, {0, 0}, {3, 0});
  EXPECT_FALSE(pin("A").isLastMove);
  EXPECT_EQ(state("A"), "idle");
  EXPECT_EQ(PinSounds(), 0);
  Playercontroller::Isdead = false;
}

TEST_F(SlidingPin, SharksAndIndexesOfDifferentLengthsAreSkippedNotRead) {
  // Two sharks share one index, so the second has no partner. The pin must still move and still
  // start its Interactivobj.
  Load(Pin("A", 0, R"("SharkControler": [{"ref": "Hazard"}, {"ref": "Hazard"}], "SharkMoveIndex": [1],
                      "Interactivobj": {"ref": "Hazard"})") +
       R"(, {"name": "Hazard", "components": [{"type": "SharkControler"}]})");
  input::Swipe(rt, {0, 0}, {3, 0});
  EXPECT_TRUE(pin("A").isLastMove);
  EXPECT_TRUE(rt.Get<Interactableobj>("Hazard").Startactionnow);
}

// A shark the pin lets out is taken off the level once it has had its time; other hazards stay.
TEST_F(SlidingPin, ASharkItLetsOutIsRemovedAfterItsTime) {
  for (const char* type : {"SharkControler", "Interactableobj"}) {
    SCOPED_TRACE(type);
    Load(Pin("A", 0, R"("Interactivobj": {"ref": "Hazard"}, "Disableinteractiveobjtimervalue": 1)") +
         R"(, {"name": "Hazard", "components": [{"type": ")" + std::string(type) + R"("}]})");
    input::Swipe(rt, {0, 0}, {3, 0});
    rt.StepSeconds(0.5f);
    EXPECT_TRUE(rt.Get("Hazard").activeSelf());
    rt.StepSeconds(1);
    // By now 1.5 s have passed, beyond the timer of 1. The same setup with a plain Interactableobj
    // stays active, so the component type decides.
    EXPECT_EQ(rt.Get("Hazard").activeSelf(), std::string(type) != "SharkControler");
  }
}

}  // namespace
