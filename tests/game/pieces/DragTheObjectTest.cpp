#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Gestures.h"
#include "game/pieces/DragTheObject.h"
#include "tests/game/pieces/PieceScene.h"

namespace input = eng::input;

namespace {

// The prefab's pipe turns about the origin; its target marker lies straight below and its rest
// marker to the left, so the pipe points at the target at z = 180 and rests at z = 90.
class TurningPiece : public test::PieceTest {
 protected:
  void LoadPipe(float z, const std::string& fields = "", const std::string& more = "") {
    Load(R"({"prefab": "prefabs/pieces/TurnPipe", "name": "T",
             "overrides": {"Pipe": {"rotation": )" + std::to_string(z) +
         R"(, "components": {"DragTheObject": {)" + fields + "}}}}}" + more);
  }
  DragTheObject& piece() { return rt.Get<DragTheObject>("T/Pipe"); }
  float angle() { return rt.Get("T/Pipe").eulerAngles().z; }
  // A tap far from the piece: every release re-checks the bands.
  void ReleaseElsewhere() { input::Tap(rt, {0, 8}); }
};

TEST_F(TurningPiece, ReleaseSnapsOnlyInsideTheTwoBands) {
  struct Case {
    float fromTarget;  // degrees between the pipe and the line to its target
    bool solved;
    float endsAt;
  };
  const Case cases[] = {
      {20, true, 180},    // within about 25.8 degrees: snaps onto the target
      {-20, true, 180},
      {30, false, 210},   // neither band: stays
      {180, true, 180},   // pointing straight away counts as on the line
      {85, false, 90},    // within about 11.5 degrees of square: back to rest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromTarget);
    LoadPipe(180 + c.fromTarget);
    ReleaseElsewhere();
    EXPECT_EQ(piece().Issucess, c.solved);
    EXPECT_NEAR(std::fmod(angle() + 360, 360), c.endsAt, 0.01f);
    EXPECT_EQ(PinSounds(), std::fabs(c.fromTarget) == 30 ? 0 : 1);
  }
}

TEST_F(TurningPiece, FollowsTheFingerAndOnceSolvedIgnoresIt) {
  LoadPipe(90, R"("Moveindexvalue": 3)");
  input::Press(rt, {0, 0});
  input::Drag(rt, {-3, -3});  // 45 degrees between rest and target
  EXPECT_NEAR(angle(), 135, 0.5f);
  input::Drag(rt, {-0.5f, -3});
  input::Release(rt, {-0.5f, -3});
  EXPECT_TRUE(piece().Issucess);
  EXPECT_NEAR(angle(), 180, 0.01f);
  rt.StepSeconds(1.1f);
  EXPECT_EQ(HeroSentTo(), "C3");

  input::Swipe(rt, {0, 0}, {-3, 0});
  EXPECT_NEAR(angle(), 180, 0.01f);
}

TEST_F(TurningPiece, SolvedWithoutACheckpointLeavesTheHeroWhereItIs) {
  LoadPipe(190, R"("DisableObjects": [{"ref": "Plug"}])", R"(, {"name": "Plug"})");
  ReleaseElsewhere();
  rt.StepSeconds(1.5f);
  EXPECT_TRUE(piece().Issucess);
  EXPECT_FALSE(rt.Get("Plug").activeSelf());
  EXPECT_EQ(HeroSentTo(), "");
}

}  // namespace
