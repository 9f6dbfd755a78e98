#include <gtest/gtest.h>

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
  eng::Object* a = nullptr;
};

TEST_F(Tweens, CountUpHoldsThroughItsDelayThenFollowsTheCurve) {
  float shown = 0;
  Tween::Value(*a, 0, 2500, 1.f, [&](float v) { shown = v; }).SetDelay(0.5f);
  struct Sample {
    float at, value;
  };
  float t = 0;
  for (Sample s : {Sample{0.5f, 0}, Sample{1.0f, 1250}, Sample{1.5f, 2500}, Sample{2.0f, 2500}}) {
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
  rt.StepSeconds(0.4f, 0.01f);
  EXPECT_EQ(a->localPosition(), (eng::Vec3{1, 10, 3}));
  EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, UnscaledTweensRunThroughThePauseAndScaledOnesWait) {
  eng::Object& b = *rt.world().CreateObject("B");
  Tween::Scale(*a, {2, 2, 2}, 0.5f).SetIgnoreTimeScale();
  Tween::Scale(b, {2, 2, 2}, 0.5f);
  rt.time().timeScale = 0;
  rt.StepSeconds(1.f);
  EXPECT_EQ(a->localScale().x, 2);
  EXPECT_EQ(b.localScale().x, 1);
}

TEST_F(Tweens, PunchReturnsToTheStartingScale) {
  Tween::PunchScale(*a, {0.5f, 0.5f, 0}, 0.5f);
  float peak = 1;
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
