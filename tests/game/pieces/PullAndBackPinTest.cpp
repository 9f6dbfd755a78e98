/*
 * Tests two pins that can go out and come back: one toggled by swiping, the other by tapping. Each
 * fixture loads a prefab pin into the shared stage, makes gestures and steps time while the pin's
 * bar glides between its resting place and the EndPosi marker. The swiped pin acts on the toggle
 * itself, whereas the tapped one plays its sound and sends the hero on nearing the marker, so its
 * tests depend on how far the bar has come and on what stands in the hero's way.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Gestures.h"
#include "game/pieces/DragThePin.h"
#include "game/pieces/PullAndBackPin.h"
#include "tests/game/pieces/PieceScene.h"

namespace input = eng::input;

namespace {

class SpringBackPin : public test::PieceTest {
 protected:
  void LoadPin(int moveIndex) {
    // The literal closes the pin and then adds Out and In as separate scene objects, which the pin
    // reaches by reference.
    Load(R"({"prefab": "prefabs/pieces/PullAndBackPin", "name": "P", "components": {"PullAndBackPin":
              {"Moveindexvalue": )" + std::to_string(moveIndex) + R"(, "MoveTime": 0.3,
               "EnableObject": [{"ref": "Out"}], "Disableobjects": [{"ref": "In"}]}}},
            {"name": "Out", "active": false}, {"name": "In"})");
  }
  PullAndBackPin& pin() { return rt.Get<PullAndBackPin>("P"); }
};

TEST_F(SpringBackPin, StartsPushedInWithItsAnimatorOff) {
  LoadPin(1);
  EXPECT_TRUE(pin().isLock);
  EXPECT_FALSE(pin().isMouseDown);
  EXPECT_FALSE(pin().Anim->enabled());
  // The scene doesn't mark In as inactive; the pin itself has switched it off by the end of the
  // first frame, to match being pushed in.
  EXPECT_FALSE(rt.Get("In").activeSelf());
}

TEST_F(SpringBackPin, CrossingBackOverThePressPointTogglesTwiceInOnePress) {
  LoadPin(1);
  input::Press(rt, {0, 0});
  input::Drag(rt, {1, 0});  // out: the next toggle wants a swipe to the left
  EXPECT_TRUE(pin().isMouseDown);
  EXPECT_TRUE(rt.Get("Out").activeSelf());
  input::Drag(rt, {-1, 0});  // left of the press point: back in
  input::Release(rt, {-1, 0});
  EXPECT_TRUE(pin().isLock);
  // Two toggles bring the wanted direction round again: right, then left after going out, then
  // right.
  EXPECT_EQ(pin().CurrentMoveType, PullAndBackPin::MoveType::right);
  EXPECT_EQ(PinSounds(), 2);
  rt.StepSeconds(0.4f);
  EXPECT_EQ(WalksStarted(), 2);  // one per toggle
}

TEST_F(SpringBackPin, ItsPartGlidesToTheMarkerOfItsState) {
  // Checkpoint 100 sends the hero nowhere, so this test is about the bar alone.
  LoadPin(100);
  input::Swipe(rt, {0, 0}, {2, 0});
  rt.StepSeconds(2);
  EXPECT_NEAR(rt.Get("P/Bar").position().x, rt.Get("P/EndPosi").position().x, 0.01f);
  input::Swipe(rt, {0, 0}, {-2, 0});
  rt.StepSeconds(2);
  EXPECT_NEAR(rt.Get("P/Bar").position().x, 0, 0.01f);
}

// A frame can last a quarter of a second on a slow phone or after a stall. The part must still
// come to rest on its marker, never swinging past it, let alone wider on each frame.
TEST_F(SpringBackPin, LongFramesBringItsPartToTheMarkerWithoutSwingingPast) {
  LoadPin(100);
  // At 0.25 s a frame, speed times time is 2.25. A plain step of that share of the remaining
  // distance would leave -1.25 times the distance, overshooting and growing each frame, so the
  // glide has to be limited.
  pin().speed = 9;
  const float end = rt.Get("P/EndPosi").position().x;
  // The order matters: pushing in starts from where pulling out left the bar.
  for (float goal : {end, 0.f}) {
    SCOPED_TRACE(goal == end ? "pulled out" : "pushed in");
    if (goal == end)
      input::Swipe(rt, {0, 0}, {2, 0});
    else
      input::Swipe(rt, {0, 0}, {-2, 0});
    for (int frame = 0; frame < 8; ++frame) {
      rt.Step(1, 0.25f);
      float x = rt.Get("P/Bar").position().x;
      ASSERT_GE(x, -1e-4f) << "frame " << frame;
      ASSERT_LE(x, end + 1e-4f) << "frame " << frame;
    }
    EXPECT_NEAR(rt.Get("P/Bar").position().x, goal, 1e-3f);
  }
}

TEST_F(SpringBackPin, CheckpointHundredNeverSendsTheHero) {
  LoadPin(100);
  for (int i = 0; i < 3; ++i) {
    input::Swipe(rt, {0, 0}, {2, 0});
    input::Swipe(rt, {0, 0}, {-2, 0});
  }
  rt.StepSeconds(0.5f);
  // Three swipes out and three back each toggle the pin, and the sound plays even though the hero
  // stays put.
  EXPECT_EQ(PinSounds(), 6);
  EXPECT_EQ(HeroSentTo(), "");
}

TEST_F(SpringBackPin, FirstToggleUsesTheCreaturePathsAndSpendsThem) {
  Load(R"({"prefab": "prefabs/pieces/PullAndBackPin", "name": "P", "components": {"PullAndBackPin":
            {"MoveTime": 0.1, "SharkReff": {"ref": "Shark"}, "SharkPathIndex": 2,
             "AngryFishReff": {"ref": "Fish"}, "AngryFishPathIndex": 1,
             "OtherPinReff": {"ref": "Q"}, "Interactivobj": {"ref": "Shark"}}}},
          {"prefab": "prefabs/pieces/PullAndBackPin", "name": "Q", "position": [0, 5],
           "components": {"PullAndBackPin": {"AngryFishPathIndex": 3}}},
          {"name": "Shark", "components": [{"type": "SharkControler"}]},
          {"name": "Fish", "components": [{"type": "AngryFishControler"}]})");
  input::Swipe(rt, {0, 0}, {2, 0});
  rt.StepSeconds(0.2f);
  // 100 marks a path as used up. The first toggle spends both of the pin's own indexes and,
  // through OtherPinReff, the fish index of Q, which was 3.
  EXPECT_EQ(pin().SharkPathIndex, 100);
  EXPECT_EQ(pin().AngryFishPathIndex, 100);
  EXPECT_EQ(rt.Get<PullAndBackPin>("Q").AngryFishPathIndex, 100);
  EXPECT_TRUE(rt.Get<Interactableobj>("Shark").Startactionnow);
}

class DraggedPin : public test::PieceTest {
 protected:
  void SetUp() override {
    test::PieceTest::SetUp();
    // Out is loaded active and In inactive, the reverse of what the pin wants at the start, so the
    // first test can tell that the pin has set them.
    Load(R"({"prefab": "prefabs/pieces/DragThePin", "name": "D", "components": {"DragThePin":
              {"Moveindexvalue": 2, "MoveTime": 0.2, "EnableObjs": [{"ref": "Out"}],
               "DisableObjs": [{"ref": "In"}], "AngryFishReff": {"ref": "Fish"}, "FishMoveIndex": 1}}},
            {"name": "Out"}, {"name": "In", "active": false},
            {"name": "Fish", "components": [{"type": "AngryFishControler"}]})");
  }
  DragThePin& pin() { return rt.Get<DragThePin>("D"); }
};

TEST_F(DraggedPin, StartsWithTheObjectsOfItsEditorState) {
  EXPECT_FALSE(rt.Get("Out").activeSelf());
  EXPECT_TRUE(rt.Get("In").activeSelf());
}

TEST_F(DraggedPin, TappedBackBeforeArrivingDoesNotSendTheHeroUntilTheNextTrip) {
  input::Tap(rt, {0, 0});
  EXPECT_TRUE(pin().Isdrag);
  EXPECT_TRUE(rt.Get("Out").activeSelf());
  EXPECT_TRUE(rt.Get<Interactableobj>("Fish").Startactionnow);
  EXPECT_EQ(pin().FishMoveIndex, 100);
  // Five frames are too few for the bar to arrive, so the second tap turns it round on the way.
  rt.Step(5);
  input::Tap(rt, {0, 0});
  EXPECT_FALSE(pin().Isdrag);
  rt.StepSeconds(2);
  // The sound belongs to the arrival, not the tap, so a trip broken off stays silent.
  EXPECT_EQ(PinSounds(), 0);
  EXPECT_EQ(HeroSentTo(), "");

  input::Tap(rt, {0, 0});
  rt.StepSeconds(2);
  EXPECT_EQ(PinSounds(), 1);
  EXPECT_EQ(HeroSentTo(), "C2");
}

TEST_F(DraggedPin, SendsTheHeroOnceWithinAUnitOfTheMarkerBeforeItStops) {
  input::Tap(rt, {0, 0});
  ASSERT_TRUE(rt.StepUntil([&] { return pin().isMove; }, 3));
  float left = eng::Distance(rt.Get("D/Bar").position(), rt.Get("D/EndPosi").position());
  // isMove turns true as soon as less than one unit is left. The lower bound of 0.5 shows that the
  // bar was caught still moving, not at rest.
  EXPECT_LT(left, 1);
  EXPECT_GT(left, 0.5f);
  // Just past the MoveTime of 0.2, which runs from the near arrival and not from the tap.
  rt.StepSeconds(0.25f);
  EXPECT_EQ(HeroSentTo(), "C2");
  EXPECT_EQ(rt.Get("Hero").parent(), nullptr);
}

TEST_F(DraggedPin, LongFramesBringItToTheMarkerWithoutSwingingPastAndStillSendTheHero) {
  pin().speed = 9;
  const float end = rt.Get("D/EndPosi").position().x;
  input::Tap(rt, {0, 0});
  for (int frame = 0; frame < 8; ++frame) {
    rt.Step(1, 0.25f);
    float x = rt.Get("D/Bar").position().x;
    ASSERT_GE(x, -1e-4f) << "frame " << frame;
    ASSERT_LE(x, end + 1e-4f) << "frame " << frame;
  }
  EXPECT_NEAR(rt.Get("D/Bar").position().x, end, 1e-3f);
  // Long frames cross the last unit in big jumps; the arrival must still be noticed, and once
  // only.
  EXPECT_EQ(PinSounds(), 1);
  EXPECT_EQ(HeroSentTo(), "C2");
}

// A tap pin "D" that sends the hero from (-4, -8) to C2 at (0, -8), with "Across" standing on
// the way at x = -2: a wall, a closed gate's bar, or something the hero only meets there.
class TapPinSendingTheHero : public test::PieceTest {
 protected:
  // `across` follows a comma inside the object, so it must hold at least one JSON member.
  void LoadWith(const std::string& across) {
    Load(R"({"prefab": "prefabs/pieces/DragThePin", "name": "D", "components": {"DragThePin":
              {"Moveindexvalue": 2, "MoveTime": 0.2}}},
            {"name": "Across", "position": [-2, -7.5], )" + across + "}");
  }
  DragThePin& pin() { return rt.Get<DragThePin>("D"); }
  float HeroX() { return rt.Get("Hero").position().x; }
};

TEST_F(TapPinSendingTheHero, WaitsWhileAWallOrAClosedGateStandsAcrossTheWayAndGoesOnceItOpens) {
  const char* standing[] = {
      R"("components": [{"type": "BoxCollider2D", "size": [0.4, 3]}])",  // a wall
      R"("tag": "pin", "components": [{"type": "Rigidbody2D", "bodyType": 1},
          {"type": "BoxCollider2D", "size": [0.4, 3]}])",  // a sliding pin's bar, not pulled yet
  };
  for (const char* across : standing) {
    SCOPED_TRACE(across);
    LoadWith(across);
    input::Tap(rt, {0, 0});
    rt.StepSeconds(3);
    EXPECT_TRUE(pin().isMove);  // the pin is out, the hero waits where he stands
    EXPECT_EQ(HeroSentTo(), "");
    EXPECT_NEAR(HeroX(), -4, 1e-3f);
    rt.Get("Across").SetActive(false);  // the gate is pulled
    // Shorter than the MoveTime of 0.2: that delay ran out while the hero waited and must not
    // start anew when the way opens.
    rt.StepSeconds(0.1f);
    EXPECT_EQ(HeroSentTo(), "C2");
    rt.StepSeconds(4.5f);
    EXPECT_NEAR(HeroX(), 0, 0.11f);
  }
}

TEST_F(TapPinSendingTheHero, PushedBackInWhileTheHeroWaitsItNoLongerSendsHim) {
  LoadWith(R"("components": [{"type": "BoxCollider2D", "size": [0.4, 3]}])");
  input::Tap(rt, {0, 0});
  rt.StepSeconds(3);
  input::Tap(rt, {0, 0});
  // The way opens after the pin has gone back in, so an order still pending would show up as a
  // walk.
  rt.Get("Across").SetActive(false);
  rt.StepSeconds(2);
  EXPECT_EQ(HeroSentTo(), "");
  EXPECT_NEAR(HeroX(), -4, 1e-3f);
}

TEST_F(TapPinSendingTheHero, GoesAtOnceWhenOnlyAZoneADropOrAFallingThingIsOnTheWay) {
  // The stones have the same body type and collider as the closed bar that blocks in the test
  // above; the tag alone makes the difference.
  const char* met[] = {
      R"("components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 3]}])",
      R"("tag": "Lava", "components": [{"type": "Rigidbody2D", "gravityScale": 0},
          {"type": "CircleCollider2D", "radius": 0.3}])",
      R"("tag": "stones", "components": [{"type": "Rigidbody2D", "bodyType": 1},
          {"type": "BoxCollider2D", "size": [0.4, 3]}])",
  };
  for (const char* across : met) {
    SCOPED_TRACE(across);
    LoadWith(across);
    input::Tap(rt, {0, 0});
    rt.StepSeconds(3);
    EXPECT_EQ(HeroSentTo(), "C2");
    // Having left -4 is enough; he meets the thing at x = -2, so no arrival is asked for.
    EXPECT_GT(HeroX(), -3.5f);
  }
}

}  // namespace
