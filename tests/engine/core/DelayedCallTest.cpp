/*
 * Tests when a component's delayed calls run, and what cancels, freezes or drops them. The fixture
 * loads a scene with one Recorder and steps a frame before taking a pointer to it; the tests then
 * schedule calls by method name, step simulated time and read the ping counter.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "tests/support/Recorder.h"

using eng::Runtime;
using test::Recorder;

namespace {

class DelayedCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.LoadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "A"}]}]})");
    rt.Step();
    a = &rt.Get<Recorder>("A");
  }
  Runtime rt;
  Recorder* a = nullptr;
};

TEST_F(DelayedCalls, RunWhenDueAndGoOnWhileDisabledOrInactive) {
  a->Invoke("Ping", 0.5f);
  a->SetEnabled(false);
  rt.Get("A").SetActive(false);
  rt.StepSeconds(0.45f, 0.05f);
  EXPECT_EQ(a->pings, 0);
  EXPECT_TRUE(a->IsInvoking("Ping"));
  // The 0.45 s already stepped left the call pending; this last 0.05 s step brings the total to
  // the 0.5 s delay.
  rt.StepSeconds(0.05f, 0.05f);
  EXPECT_EQ(a->pings, 1);
  EXPECT_FALSE(a->IsInvoking("Ping"));
}

TEST_F(DelayedCalls, ZeroDelayRunsNextFrameNotThisOne) {
  a->Invoke("Ping", 0);
  EXPECT_EQ(a->pings, 0);
  rt.Step();
  EXPECT_EQ(a->pings, 1);
}

TEST_F(DelayedCalls, CancelByNameRemovesEveryPendingCallOfThatName) {
  a->Invoke("Ping", 0.1f);
  a->Invoke("Ping", 0.2f);
  a->CancelInvoke("Ping");
  EXPECT_FALSE(a->IsInvoking("Ping"));
  rt.StepSeconds(0.5f);
  EXPECT_EQ(a->pings, 0);
}

TEST_F(DelayedCalls, DieWithTheComponent) {
  a->Invoke("Ping", 0.1f);
  rt.world().Destroy(&rt.Get("A"));
  rt.StepSeconds(0.5f);
  EXPECT_EQ(rt.Find("A"), nullptr);  // and no call reached the freed component
}

TEST_F(DelayedCalls, FrozenByTimeScaleZero) {
  a->Invoke("Ping", 0.1f);
  rt.time().timeScale = 0;
  rt.StepSeconds(1.f);
  EXPECT_EQ(a->pings, 0);
  rt.time().timeScale = 1;
  // The second at scale 0 used up none of the delay, so the whole 0.1 s is still to run and 0.12 s
  // covers it.
  rt.StepSeconds(0.12f);
  EXPECT_EQ(a->pings, 1);
}

TEST_F(DelayedCalls, MisspeltMethodIsAnError) {
  EXPECT_THROW(a->Invoke("Pong", 1.f), std::logic_error);
}

TEST_F(DelayedCalls, RepeatingCallRunsAtEachInterval) {
  a->InvokeRepeating("Ping", 0.1f, 0.2f);
  rt.StepSeconds(0.55f, 0.01f);
  EXPECT_EQ(a->pings, 3);  // 0.1, 0.3, 0.5
}

}  // namespace
