/*
 * Tests the input flags frame by frame. Pointer and key events are fed to Input, the runtime
 * steps, and a FlagProbe in the scene writes one journal line per frame, so the expected lists
 * show which flags held in which frame.
 */
#include <gtest/gtest.h>

#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/input/InputProbe.h"

using eng::Key;
using eng::Runtime;
using test::InputJournal;
using Lines = std::vector<std::string>;

namespace {

class InputFlags : public ::testing::Test {
 protected:
  void SetUp() override {
    InputJournal().clear();
    rt.LoadSceneJson(R"({"objects": [{"name": "Probe", "components": [{"type": "FlagProbe"}]}]})");
    rt.Step();
    // The loading step has already logged a line, which would shift the expected ones.
    InputJournal().clear();
  }
  eng::Input& in() { return *rt.world().Get<eng::Input>(); }
  Runtime rt;
};

TEST_F(InputFlags, ButtonWentDownAndWentUpHoldForTheirFrameOnly) {
  in().FeedPointerDown({10, 10});
  rt.Step(2);
  in().FeedPointerMove({20, 10});
  in().FeedPointerUp({30, 10});
  rt.Step(2);
  in().FeedPointerDown({40, 10});  // a tap quicker than a frame
  in().FeedPointerUp({40, 10});
  rt.Step(2);
  // The quick tap shows as D.U: both edges are reported in one frame, but the button does not
  // count as held.
  EXPECT_EQ(InputJournal(), (Lines{"flags DH. ....", "flags .H. ....", "flags ..U ....",
                                   "flags ... ....", "flags D.U ....", "flags ... ...."}));
  EXPECT_EQ(eng::Input::mousePosition(), (eng::Vec3{40, 10, 0}));
}

TEST_F(InputFlags, KeyWentDownForOneFrameWhileHeldLonger) {
  in().FeedKeyDown(Key::F);
  rt.Step();
  in().FeedKeyDown(Key::F);  // the system's key repeat
  rt.Step();
  in().FeedKeyUp(Key::F);
  rt.Step();
  eng::input::PressKey(rt, Key::Back);
  rt.Step();
  // Four Step calls give five lines, so PressKey runs a frame itself; Back reads as Escape, and
  // its release falls in the last frame.
  EXPECT_EQ(InputJournal(), (Lines{"flags ... fF..", "flags ... .F..", "flags ... ....",
                                   "flags ... ..eE", "flags ... ...."}));
  EXPECT_TRUE(eng::Input::GetKeyUp(Key::Escape));
}

TEST_F(InputFlags, TouchCountsOneFingerWhileItIsDown) {
  in().FeedPointerDown({5, 5}, /*touch=*/true);
  rt.Step();
  EXPECT_EQ(eng::Input::touchCount(), 1);
  in().FeedPointerUp({5, 5});
  rt.Step();
  EXPECT_EQ(eng::Input::touchCount(), 0);
  in().FeedPointerDown({5, 5});  // the mouse is no finger
  rt.Step();
  EXPECT_EQ(eng::Input::touchCount(), 0);
  EXPECT_TRUE(eng::Input::GetMouseButton(0));
  EXPECT_FALSE(eng::Input::GetMouseButton(1));
}

}  // namespace
