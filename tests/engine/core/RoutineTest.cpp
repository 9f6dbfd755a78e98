/*
 * Tests how routines started on a component wait, resume and end. The coroutines append a word to
 * a shared vector as they pass their waits, so the last word shows how far one has come; the
 * fixture gives them a Recorder whose object is already loaded and stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/Recorder.h"

using eng::NextFrame;
using eng::Routine;
using eng::Runtime;
using eng::WaitRealSeconds;
using eng::WaitSeconds;
using eng::WaitUntil;
using test::Recorder;

namespace {

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.LoadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "A"}]}]})");
    rt.Step();
    a = &rt.Get<Recorder>("A");
  }
  Runtime rt;
  Recorder* a = nullptr;
  std::vector<std::string> steps;
};

// Both the vector and the flag are used after the waits, so they must outlive the routine.
Routine Steps(std::vector<std::string>& out, bool* flag) {
  out.push_back("begin");
  co_await NextFrame{};
  out.push_back("frame");
  co_await WaitSeconds{0.5f};
  out.push_back("seconds");
  co_await WaitUntil{[flag] { return *flag; }};
  out.push_back("condition");
  co_await WaitRealSeconds{0.2f};
  out.push_back("real");
}

TEST_F(Routines, EachWaitResumesWhenItsConditionIsMet) {
  bool flag = false;
  a->StartRoutine(Steps(steps, &flag));
  EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
  rt.Step(1, 0.1f);
  EXPECT_EQ(steps.back(), "frame");
  // Four steps make 0.4 s of the 0.5 s wait, which began when the frame wait ended; the fifth
  // completes it.
  rt.Step(4, 0.1f);
  EXPECT_EQ(steps.back(), "frame");
  rt.Step(1, 0.1f);
  EXPECT_EQ(steps.back(), "seconds");
  rt.Step(3, 0.1f);
  EXPECT_EQ(steps.back(), "seconds");
  flag = true;
  rt.Step(1, 0.1f);
  EXPECT_EQ(steps.back(), "condition");
  rt.time().timeScale = 0;  // real seconds ignore the pause
  rt.Step(2, 0.1f);
  EXPECT_EQ(steps.back(), "real");
}

TEST_F(Routines, ScaledWaitsFreezeWithThePause) {
  bool flag = false;
  a->StartRoutine(Steps(steps, &flag));
  rt.Step(1, 0.1f);
  rt.time().timeScale = 0;
  rt.Step(20, 0.1f);
  EXPECT_EQ(steps.back(), "frame");
}

TEST_F(Routines, EndWhenTheObjectIsDeactivatedAndDoNotComeBack) {
  bool flag = true;
  a->StartRoutine(Steps(steps, &flag));
  rt.Get("A").SetActive(false);
  rt.Get("A").SetActive(true);
  rt.StepSeconds(2.f);
  // Deactivating ends the routine at its first wait, and turning the object back on does not
  // revive it, even after 2 s.
  EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(rt.world().scheduler().RunningRoutines(), 0u);
}

TEST_F(Routines, GoOnWhileOnlyTheComponentIsDisabled) {
  bool flag = true;
  a->StartRoutine(Steps(steps, &flag));
  a->SetEnabled(false);
  rt.StepSeconds(1.f, 0.1f);
  // One frame, 0.5 s, a condition already true and 0.2 s fit within ten steps of 0.1 s.
  EXPECT_EQ(steps.back(), "real");
}

Routine Child(std::vector<std::string>& out) {
  co_await WaitSeconds{0.3f};
  out.push_back("child");
}
Routine Parent(std::vector<std::string>& out) {
  co_await Child(out);
  out.push_back("parent");
}

TEST_F(Routines, AwaitingAnotherRoutineResumesAfterItEnds) {
  a->StartRoutine(Parent(steps));
  rt.StepSeconds(0.2f, 0.1f);
  EXPECT_TRUE(steps.empty());
  rt.StepSeconds(0.3f, 0.1f);
  EXPECT_EQ(steps, (std::vector<std::string>{"child", "parent"}));
}

Routine StopsItself(eng::Component& c, std::vector<std::string>& out) {
  out.push_back("one");
  co_await NextFrame{};
  // Stopping does not cut the running body short: "two" is still added, and the next co_await is
  // where it ends.
  c.StopAllRoutines();
  out.push_back("two");
  co_await NextFrame{};
  out.push_back("three");
}

TEST_F(Routines, StoppingItselfEndsAtItsNextWait) {
  a->StartRoutine(StopsItself(*a, steps));
  rt.Step(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
