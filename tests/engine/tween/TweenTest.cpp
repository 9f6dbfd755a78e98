/*
 * Starts tweens on objects of a small scene, advances the runtime in steps and checks where the
 * values have got to. The fixture loads a fresh scene with one object, A, before each test that
 * uses it. A test starts its tweens first and steps afterwards, then reads the transform or the
 * number that a callback stored. Near comparisons leave room for the rounding of many small steps.
 * The last test evaluates the easing curves by themselves, with no runtime.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/tween/Tween.h"

using eng::Ease;
using eng::Runtime;
namespace Tween = eng::Tween;

namespace {

class Tweens : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.LoadSceneJson(R"({"objects": [{"name": "A"}]})");
    a = &rt.Get("A");
  }
  Runtime rt;
  // Borrowed from rt's world, not owned, and set after the load because A does not exist before
  // it.
  eng::Object* a = nullptr;
};

TEST_F(Tweens, CountUpHoldsThroughItsDelayThenFollowsTheCurve) {
  float shown = 0;
  // The callback writes to a local by reference, so shown has to outlive the tween's last step.
  Tween::Value(*a, 0, 2500, 1.f, [&](float v) { shown = v; }).SetDelay(0.5f);
  struct Sample {
    float at, value;
  };
  float t = 0;
  // The delay of 0.5 s and the 1 s count end at 1.5 s. At 1.0 s half the count has run, giving
  // 1250; the sample at 2.0 s checks that the end value holds.
  for (Sample s : {Sample{0.5f, 0}, Sample{1.0f, 1250}, Sample{1.5f, 2500}, Sample{2.0f, 2500}}) {
    // StepSeconds takes a length of time, not a point in time, so the previous sample's time is
    // subtracted.
    rt.StepSeconds(s.at - t, 0.01f);
    t = s.at;
    EXPECT_NEAR(shown, s.value, 1.f) << "at " << s.at << " s";
  }
}

TEST_F(Tweens, OneAxisMoveLeavesTheOtherAxesAndCompletesOnce) {
  a->SetLocalPosition({1, 2, 3});
  int completed = 0;
  Tween::MoveLocalY(*a, 10, 0.4f).SetOnComplete([&] { ++completed; });
  rt.StepSeconds(0.2f, 0.01f);
  EXPECT_NEAR(a->localPosition().y, 6, 0.05f);
  // Runs 0.2 s past the end of the 0.4 s move, so a second completion call would show in the
  // count.
  rt.StepSeconds(0.4f, 0.01f);
  EXPECT_EQ(a->localPosition(), (eng::Vec3{1, 10, 3}));
  EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, UnscaledTweensRunThroughThePauseAndScaledOnesWait) {
  eng::Object& b = *rt.world().CreateObject("B");
  Tween::Scale(*a, {2, 2, 2}, 0.5f).SetIgnoreTimeScale();
  Tween::Scale(b, {2, 2, 2}, 0.5f);
  rt.time().timeScale = 0;
  // One second is twice the tweens' length: a has time to finish, while b must not have moved at
  // all with the time scale at 0.
  rt.StepSeconds(1.f);
  EXPECT_EQ(a->localScale().x, 2);
  EXPECT_EQ(b.localScale().x, 1);
}

TEST_F(Tweens, PunchReturnsToTheStartingScale) {
  Tween::PunchScale(*a, {0.5f, 0.5f, 0}, 0.5f);
  float peak = 1;
  // 60 steps of 0.01 s make 0.6 s, just past the 0.5 s punch. The scale is read after every step
  // because the peak is gone again by the end.
  for (int i = 0; i < 60; ++i) {
    rt.Step(1, 0.01f);
    peak = std::max(peak, a->localScale().x);
  }
  EXPECT_GT(peak, 1.3f);
  EXPECT_EQ(a->localScale().x, 1);
}

TEST_F(Tweens, StopAllOfAnObjectCancelsThem) {
  Tween::MoveLocal(*a, {5, 0, 0}, 1.f);
  Tween::Cancel(*a);
  rt.StepSeconds(1.f);
  EXPECT_EQ(a->localPosition().x, 0);
  EXPECT_FALSE(Tween::IsTweening(*a));
}

TEST_F(Tweens, DepthMovesKeepXAndYAndFollowTheCurve) {
  eng::Object& parent = *rt.world().CreateObject("Parent");
  // The parent is offset by 5 along z, so the child's world z is 5 plus its local z: a local -1 is
  // a world 4.
  parent.SetPosition({0, 0, 5});
  eng::Object& child = *rt.world().CreateObject("Child");
  child.SetParent(&parent, false);
  child.SetLocalPosition({1, 2, 0});
  a->SetPosition({3, 4, -2});
  Tween::MoveZ(*a, 8, 1.f);            // world: -2 -> 8
  Tween::MoveLocalZ(child, -4, 1.f);   // local: 0 -> -4, world 5 -> 1
  struct Sample {
    float at, worldZ, childLocalZ;
  };
  float t = 0;
  // Both moves are linear. After 0.25 s the world move is at -2 + 10 * 0.25 = 0.5 and the local
  // one at -4 * 0.25 = -1. The sample at 1.5 s checks that both hold their ends.
  for (Sample s : {Sample{0.25f, 0.5f, -1}, Sample{0.5f, 3, -2}, Sample{1.f, 8, -4}, Sample{1.5f, 8, -4}}) {
    rt.StepSeconds(s.at - t, 0.01f);
    t = s.at;
    EXPECT_NEAR(a->position().z, s.worldZ, 0.02f) << "at " << s.at << " s";
    EXPECT_NEAR(child.localPosition().z, s.childLocalZ, 0.02f) << "at " << s.at << " s";
    EXPECT_NEAR(child.position().z, 5 + s.childLocalZ, 0.02f) << "at " << s.at << " s";
  }
  EXPECT_EQ(a->position().x, 3);
  EXPECT_EQ(a->position().y, 4);
  EXPECT_EQ(child.localPosition().x, 1);
  EXPECT_EQ(child.localPosition().y, 2);
}

// A linear count from 0 to 10 over 1 s, looped three times after a 0.5 s delay.
TEST_F(Tweens, LoopsSampledRestartYoyoAndIncremental) {
  using Loop = eng::TweenRef::Loop;
  struct Case {
    const char* name;
    Loop loop;
    std::vector<std::pair<float, float>> samples;  // seconds from the start, value shown
  };
  // Take 1.75 s: less the delay, that is 1.25 passes. Restart shows 2.5, yoyo is on its way back
  // at 10 - 2.5 = 7.5, and incremental has added a whole pass, 10 + 2.5 = 12.5. All end at 3.5 s;
  // yoyo finishes on 10 because its third pass runs forwards.
  const std::vector<Case> cases = {
      {"restart", Loop::Restart, {{0.6f, 1}, {1.0f, 5}, {1.75f, 2.5f}, {2.75f, 2.5f}, {3.4f, 9}, {4.f, 10}}},
      {"yoyo", Loop::Yoyo, {{0.6f, 1}, {1.0f, 5}, {1.75f, 7.5f}, {2.25f, 2.5f}, {2.75f, 2.5f}, {4.f, 10}}},
      {"incremental", Loop::Incremental, {{0.6f, 1}, {1.0f, 5}, {1.75f, 12.5f}, {2.75f, 22.5f}, {4.f, 30}}},
  };
  for (const Case& c : cases) {
    // A runtime per case keeps one case's tween and clock out of the next.
    Runtime local;
    local.LoadSceneJson(R"({"objects": [{"name": "A"}]})");
    float shown = -1;
    int completed = 0;
    Tween::Value(local.Get("A"), 0, 10, 1.f, [&](float v) { shown = v; })
        .SetDelay(0.5f)
        .SetLoops(3, c.loop)
        .SetOnComplete([&] { ++completed; });
    float t = 0;
    for (auto [at, value] : c.samples) {
      local.StepSeconds(at - t, 0.01f);
      t = at;
      // The count moves 0.1 per step of 0.01 s, so the tolerance allows for being one step early
      // or late.
      EXPECT_NEAR(shown, value, 0.15f) << c.name << " at " << at << " s";
    }
    EXPECT_EQ(completed, 1) << c.name;
  }
}

TEST_F(Tweens, IncrementalMoveStepsOnAndEndlessLoopsKeepGoingUntilCancelled) {
  a->SetLocalPosition({0, 1, 0});
  // A loop count of -1 repeats without end. Each pass starts where the last one stopped, so x goes
  // 2, 4, 6, 8 in 2 s.
  eng::TweenRef steps = Tween::MoveLocalX(*a, 2, 0.5f).SetLoops(-1, eng::TweenRef::Loop::Incremental);
  rt.StepSeconds(2.f, 0.01f);  // four times round
  EXPECT_NEAR(a->localPosition().x, 8, 0.05f);
  EXPECT_EQ(a->localPosition().y, 1);
  EXPECT_TRUE(steps.IsRunning());
  steps.Cancel();
  rt.StepSeconds(1.f, 0.01f);
  EXPECT_NEAR(a->localPosition().x, 8, 0.05f);

  eng::Object& b = *rt.world().CreateObject("B");
  Tween::Scale(b, {3, 3, 3}, 0.5f).SetLoops(-1, eng::TweenRef::Loop::Yoyo);
  // 0.75 s is one and a half passes: out from 1 to 3, then halfway back to 2.
  rt.StepSeconds(0.75f, 0.01f);  // on the way back
  EXPECT_NEAR(b.localScale().x, 2, 0.05f);
  rt.StepSeconds(0.25f, 0.01f);  // back at the start, about to go out again
  EXPECT_NEAR(b.localScale().x, 1, 0.05f);
  EXPECT_TRUE(Tween::IsTweening(b));
}

// Curves may leave the range 0 to 1 on the way, but a tween would jump at its start or end if they
// missed these two points.
TEST(Eases, StartAtZeroAndEndAtOne) {
  for (Ease e : {Ease::linear, Ease::spring, Ease::easeInSine, Ease::easeOutBack, Ease::easeInOutBack,
                 Ease::easeOutExpo, Ease::easeInBack}) {
    EXPECT_NEAR(eng::Evaluate(e, 0), 0, 1e-4) << int(e);
    EXPECT_NEAR(eng::Evaluate(e, 1), 1, 1e-4) << int(e);
  }
  EXPECT_GT(eng::Evaluate(Ease::spring, 0.3f), 1.f);  // the spring overshoots
  EXPECT_LT(eng::Evaluate(Ease::easeInBack, 0.2f), 0.f);
}

}  // namespace
