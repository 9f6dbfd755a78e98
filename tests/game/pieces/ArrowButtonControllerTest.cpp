/*
 * Drops tagged bodies onto the pressure plate of the arrow button prefab and watches the arrows it
 * releases. A body with an accepted tag sets ishit, flattens the plate and turns the arrow's body
 * dynamic; the arrow then travels to its end point and stops there, even when frames are long.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Rigidbody2D.h"
#include "game/pieces/ArrowButtonController.h"
#include "tests/game/pieces/PieceScene.h"

namespace {

class PressureButton : public test::PieceTest {
 protected:
  // Something tagged `tag` falls onto the prefab's plate from just above it.
  void DropOnButton(const std::string& tag, const std::string& components = "") {
    // The extra components are spliced into the Weight's component array after its collider, so a
    // non-empty string must begin with a comma.
    Load(R"({"prefab": "prefabs/pieces/ArrowButton", "name": "B"},
            {"name": "Weight", "tag": ")" + tag + R"(", "position": [0, 1.5], "components": [
              {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.4})" +
         components + "]}");
  }
  ArrowButtonController& button() { return rt.Get<ArrowButtonController>("B/Plate"); }
};

TEST_F(PressureButton, OnlyAnObstacleOrABombPressesItFlat) {
  struct Case {
    const char* tag;
    const char* components;
    bool pressed;
  };
  const Case cases[] = {
      {"Obstacle", "", true},
      {"Bomb", R"(, {"type": "BomControler"})", true},
      {"Bomb", "", true},  // a bomb without its behaviour still weighs
      {"water", "", false},
      {"stones", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + c.components);
    DropOnButton(c.tag, c.components);
    rt.StepSeconds(1);
    EXPECT_EQ(button().ishit, c.pressed);
    // The plate keeps its full height of 1 until pressed and then shrinks to 0.3. The arrow's body
    // stays kinematic until that moment.
    EXPECT_FLOAT_EQ(rt.Get("B/Plate").localScale().y, c.pressed ? 0.3f : 1.f);
    auto* arrowBody = rt.Get("B/Arrow1").GetComponent<eng::Rigidbody2D>();
    EXPECT_EQ(arrowBody->bodyType, c.pressed ? eng::BodyType::Dynamic : eng::BodyType::Kinematic);
  }
}

TEST_F(PressureButton, ArrowsCloseInOnTheirEndPointsOncePressed) {
  DropOnButton("Obstacle");
  eng::Vec3 start = rt.Get("B/Arrow1").position();
  ASSERT_TRUE(rt.StepUntil([&] { return button().ishit; }, 2));
  rt.StepSeconds(3);
  eng::Vec3 end = rt.Get("B/End1").position();
  // Makes sure that the arrow had a real distance to cover; otherwise the closeness check below
  // could pass without any movement.
  EXPECT_GT(eng::Distance(start, end), 5);
  EXPECT_LT(eng::Distance(rt.Get("B/Arrow1").position(), end), 0.05f);
}

// Frames of a quarter of a second: the arrows still stop on their end points, never beyond.
TEST_F(PressureButton, LongFramesBringTheArrowsToTheirEndPointsWithoutSwingingPast) {
  DropOnButton("Obstacle");
  // With frames of 0.25 s, Speed times frame time is 9 * 0.25 = 2.25, a large step that would
  // carry an unchecked arrow past its end point.
  button().Speed = 9;
  ASSERT_TRUE(rt.StepUntil([&] { return button().ishit; }, 2));
  const float start = rt.Get("B/Arrow1").position().x;
  const float end = rt.Get("B/End1").position().x;
  // The bounds in the loop assume that the arrow travels towards larger x, so this is established
  // first.
  ASSERT_LT(start, end);
  for (int frame = 0; frame < 8; ++frame) {
    rt.Step(1, 0.25f);
    float x = rt.Get("B/Arrow1").position().x;
    ASSERT_GE(x, start - 1e-4f) << "frame " << frame;
    ASSERT_LE(x, end + 1e-4f) << "frame " << frame;
  }
  EXPECT_LT(eng::Distance(rt.Get("B/Arrow1").position(), rt.Get("B/End1").position()), 1e-3f);
}

}  // namespace
