#include <gtest/gtest.h>

#include "engine/input/Gestures.h"
#include "game/level/Playercontroller.h"
#include "game/pieces/MoveThePin.h"
#include "tests/game/pieces/PieceScene.h"

namespace input = eng::input;

namespace {

// The trial level: a vertical gate pin between the hero and the exit, held locked by a key pin
// above it. Only the key pin first, then the gate, lets the hero through.
class PinTrialLevel : public test::PieceTest {
 protected:
  void SetUp() override {
    test::PieceTest::SetUp();
    rt.LoadSceneJson(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 10}]},
      {"name": "Sound", "components": [{"type": "AudioSource"},
        {"type": "SoundManager", "OtherSource": {"ref": "Sound"}, "PinSound": "PinSound"}]},
      {"prefab": "levels/PinTrial", "name": "Level"},
      {"prefab": "prefabs/heroes/Hero1", "name": "Hero", "position": [-3.5, -3]}]})");
    rt.Step();
    rt.Get<Playercontroller>("Hero").SetPlayerPath();
  }
  Playercontroller& hero() { return rt.Get<Playercontroller>("Hero"); }
  eng::Vec3 Middle(const char* pin) { return rt.Get(std::string("Level/") + pin).position(); }
};

TEST_F(PinTrialLevel, KeyPinThenGatePinLetsTheHeroWalkToTheExit) {
  rt.StepSeconds(2);
  ASSERT_FALSE(hero().Movetonextpoint);
  EXPECT_NEAR(hero().object().position().x, -1.9f, 0.1f);

  // The gate first: it is held by the key pin and only shakes.
  input::Swipe(rt, Middle("GatePin"), Middle("GatePin") + eng::Vec3{0, 2, 0});
  EXPECT_EQ(rt.Get<MoveThePin>("Level/GatePin").Anim->currentState(), "lock");
  rt.StepSeconds(1);
  EXPECT_FALSE(hero().Movetonextpoint);

  input::Swipe(rt, Middle("KeyPin"), Middle("KeyPin") + eng::Vec3{2, 0, 0});
  rt.StepSeconds(0.6f);
  EXPECT_FALSE(hero().Movetonextpoint);  // the key pin sends nobody

  input::Swipe(rt, Middle("GatePin"), Middle("GatePin") + eng::Vec3{0, 2, 0});
  EXPECT_EQ(rt.Get<MoveThePin>("Level/GatePin").Anim->currentState(), "move");
  rt.StepSeconds(0.6f);
  EXPECT_TRUE(hero().Movetonextpoint);
  ASSERT_TRUE(rt.StepUntil([&] { return hero().Stopnow; }, 4));  // caught by the exit zone
  EXPECT_GT(hero().object().position().x, 2.5f);
  rt.StepSeconds(2);
  EXPECT_EQ(PinSounds(), 2);
  EXPECT_FALSE(rt.Get("Level/GatePin/Bar").activeSelf());  // gone 2 s after its move
}

}  // namespace
