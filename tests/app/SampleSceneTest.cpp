#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"

namespace {

// The sample chamber that the first command of the README shows.
class SampleScene : public ::testing::Test {
 protected:
  void SetUp() override { rt.LoadScene("Sample"); }
  eng::Runtime rt;
};

TEST_F(SampleScene, PlayButtonTogglesTheHint) {
  EXPECT_FALSE(rt.Get("Canvas/Hint").activeSelf());
  eng::Input& input = *rt.world().Get<eng::Input>();
  // The button sits at canvas (0, -780): screen (540, 180) on the reference screen.
  for (bool shown : {true, false}) {
    input.FeedPointerDown({540, 180});
    rt.Step(1);
    input.FeedPointerUp({540, 180});
    rt.Step(1);
    EXPECT_EQ(rt.Get("Canvas/Hint").activeSelf(), shown);
  }
}

TEST_F(SampleScene, LavaRestsOnTheUpperPin) {
  rt.StepSeconds(3);
  float pinTop = rt.Get("Pins/Pin1").position().y;
  int resting = 0;
  for (int i = 0; i < 60; ++i) {
    float y = rt.Get("Lava/Drop" + std::to_string(i)).position().y;
    EXPECT_GT(y, pinTop) << "drop " << i << " fell through";
    resting += y < pinTop + 2.5f;
  }
  EXPECT_EQ(resting, 60);
}

}  // namespace
