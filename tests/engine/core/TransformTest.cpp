#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"

namespace eng {
namespace {

// The physics world reads back only what moved since it last looked, so a change of place, turn
// or scale must show in LastMoved, of the object and of its children, and setting what is already
// there (an animation or a tween holding a pose every frame) must not.
TEST(TransformTest, OnlyARealChangeCountsAsAMove) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": [{"name": "Arm", "position": [1, 2, 0], "rotation": 30,
                        "children": [{"name": "Hand", "position": [0, 1, 0]}]}]})");
  Object& arm = rt.Get("Arm");
  Object& hand = rt.Get("Arm/Hand");
  struct Case {
    const char* what;
    std::function<void()> set;
    bool moves;
  };
  const Case cases[] = {
      {"the same local place", [&] { arm.SetLocalPosition(arm.localPosition()); }, false},
      {"the same world place", [&] { arm.SetPosition(arm.position()); }, false},
      {"the same turn", [&] { arm.SetLocalRotation(arm.localRotation()); }, false},
      {"the same scale", [&] { arm.SetLocalScale(arm.localScale()); }, false},
      {"a new place", [&] { arm.SetLocalPosition({1, 2.5f, 0}); }, true},
      {"a new turn", [&] { arm.SetLocalEulerAngles({0, 0, 45}); }, true},
      {"a new scale", [&] { arm.SetLocalScale({2, 2, 1}); }, true},
      {"minus zero for zero", [&] { arm.SetLocalPosition({1, 2.5f, -0.f}); }, true},
  };
  for (const Case& c : cases) {
    const uint64_t armBefore = arm.LastMoved(), handBefore = hand.LastMoved();
    c.set();
    EXPECT_EQ(arm.LastMoved() > armBefore, c.moves) << c.what;
    EXPECT_EQ(hand.LastMoved() > handBefore, c.moves) << c.what << ", seen from a child";
  }
}

}  // namespace
}  // namespace eng
