/*
 * Tests the order of work within a frame and the pace of physics steps against it. A local Stepper
 * component logs its callbacks and keeps the last time deltas it saw, and the tests step the
 * runtime and compare what it recorded.
 */
#include <gtest/gtest.h>

#include "engine/core/FieldTypes.h"
#include "engine/core/Routine.h"
#include "engine/runtime/Runtime.h"

namespace {

class Stepper : public eng::Component {
 public:
  std::vector<std::string> log;
  int physicsSteps = 0;
  float lastPhysicsDelta = 0, lastFrameDelta = -1;
  void Delayed() { log.push_back("delayed"); }

 protected:
  void PhysicsStep() override {
    ++physicsSteps;
    lastPhysicsDelta = world().time().deltaTime;
  }
  void Frame() override {
    log.push_back("frame");
    lastFrameDelta = world().time().deltaTime;
  }
  void AfterFrame() override { log.push_back("after"); }
};

// Holds the caller's log by reference across its wait, so the log must outlive the routine.
eng::Routine Note(std::vector<std::string>& log) {
  co_await eng::NextFrame{};
  log.push_back("routine");
}

TEST(FrameLoop, FrameThenDelayedCallsAndRoutinesThenAfterFrame) {
  eng::Runtime rt;
  auto* s = rt.world().CreateObject("S")->AddComponent<Stepper>();
  rt.Step();
  s->log.clear();
  s->Invoke("Delayed", 0);
  s->StartRoutine(Note(s->log));
  rt.Step();
  EXPECT_EQ(s->log, (std::vector<std::string>{"frame", "delayed", "routine", "after"}));
}

TEST(FrameLoop, PhysicsStepsKeepPaceWithScaledTime) {
  eng::Runtime rt;
  auto* s = rt.world().CreateObject("S")->AddComponent<Stepper>();
  struct Case {
    float frameSeconds;
    float scale;
    int frames;
    int steps;
  };
  // The running cases each cover one second of scaled time, such as 100 frames x 0.02 s x 0.5,
  // hence 50 steps at any of these frame rates. The paused case stays last because the final frame
  // delta check reads its frames.
  for (Case c : {Case{0.02f, 1, 50, 50}, Case{1 / 60.f, 1, 60, 50}, Case{0.05f, 1, 20, 50},
                 Case{0.02f, 0.5f, 100, 50}, Case{0.02f, 0, 100, 0}}) {
    s->physicsSteps = 0;
    rt.time().timeScale = c.scale;
    rt.Step(c.frames, c.frameSeconds);
    EXPECT_NEAR(s->physicsSteps, c.steps, 1) << c.frameSeconds << " s frames at scale " << c.scale;
  }
  EXPECT_FLOAT_EQ(s->lastPhysicsDelta, eng::Time::kFixedDeltaTime);
  EXPECT_EQ(s->lastFrameDelta, 0.f);  // frames go on during the pause, with no time passing
}

}  // namespace

// Invoke finds Delayed by this registered name.
PE_COMPONENT(Stepper, eng::Component) { t.Method("Delayed", &Stepper::Delayed); }
