/*
 * Runs the Animator inside a Runtime on scenes, controllers and clips written as JSON, and checks
 * the poses, states, events and error messages that result. The probe tests wrap one clip in a
 * small controller, set the "go" trigger, step frames of 0.05 s and read the child "Arm". The pin
 * tests play a ready-made controller in the same way. The rest only load: every controller of the
 * content folder must load, and broken clips must stop the scene with a LoadError that names the
 * culprit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "BuildInfo.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/Recorder.h"

using eng::Animator;
using eng::Runtime;
using test::Recorder;

namespace {

namespace fs = std::filesystem;

// A content folder of its own, so each test writes the controllers and clips it needs.
class TempContent {
 public:
  // The process id keeps test programs running side by side apart, and the counter keeps apart
  // several folders within one program. Both folders are made here because Write creates none, and
  // a stream opened in a folder that does not exist would write nothing.
  TempContent() {
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() /
           ("pe-anim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir_ / "animations" / "clips");
  }
  ~TempContent() { fs::remove_all(dir_); }
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(dir_ / "animations" / file) << text;
  }
  // An empty drawing is enough, since the tests compare the picture's name and never its pixels.
  void Picture(const std::string& name) {
    fs::create_directories(dir_ / "pictures");
    std::ofstream(dir_ / "pictures" / (name + ".svg"))
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20"></svg>)";
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// The times used in these tests are whole multiples of this step, so that a run ends on the moment
// it names.
constexpr float kDt = 0.05f;

int Frames(float seconds) { return int(std::lround(seconds / kDt)); }

// "Probe" carries the animator, a Recorder for events, and the child "Arm" it moves.
const char* kProbeScene = R"({"objects": [{"name": "Probe", "components": [
    {"type": "Animator", "controller": "probe"}, {"type": "Recorder", "label": "P"}],
    "children": [{"name": "Arm", "children": [{"name": "Light"}]}]}]})";

class ProbeAnimator : public ::testing::Test {
 protected:
  // Puts `clip` into the state "run", reached from "rest" by the trigger "go". The scene must hold
  // "Probe" with an Animator and a child "Arm", because both are looked up here. One frame is
  // stepped first, so each test begins with the animator already at rest. The pointers belong to
  // `rt` and last until the next Load replaces it.
  void Load(const std::string& clip, const char* scene = kProbeScene) {
    content.Write("probe.json", R"({"states": [{"name": "rest", "clip": {"duration": 1, "tracks": []}},
        {"name": "run", "clip": )" + clip + R"(}], "transitions": [{"trigger": "go", "to": "run"}]})");
    rt = std::make_unique<Runtime>(eng::RuntimeOptions{content.dir()});
    rt->LoadSceneJson(scene);
    rt->Step(1, kDt);
    anim = &rt->Get<Animator>("Probe");
    arm = &rt->Get("Probe/Arm");
  }
  void Run(float seconds) { rt->Step(Frames(seconds), kDt); }

  // Declared before `rt` and so destroyed after it: the folder outlives the runtime that reads
  // from it.
  TempContent content;
  std::unique_ptr<Runtime> rt;
  Animator* anim = nullptr;
  eng::Object* arm = nullptr;
};

// Arm's x is twice the seconds played: 0.25 s gives 0.5, and from 1 s on it stays at 2. The tests
// below read the clip's time from it.
const char* kSlide = R"({"duration": 1, "tracks": [
    {"path": "Arm", "property": "position.x", "keys": [[0, 0], [1, 2]]}]})";

struct Sample {
  float at;
  float x;
};

TEST_F(ProbeAnimator, TriggerPlaysItsClipInterpolatingBetweenKeys) {
  Load(R"({"duration": 1, "tracks": [
      {"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [2, 4, 0]], [1, [2, 0, 0]]]},
      {"path": "Arm", "property": "rotation", "keys": [[0, 0], [1, 90]]},
      {"path": "Arm/Light", "property": "active", "keys": [[0, false], [0.5, true]]}]})");
  anim->SetTrigger("go");
  // The frame that takes the trigger already counts towards the clip, so five frames give 0.25 s.
  // That is halfway to the key at 0.5, hence (1, 2), and a quarter of the way to 90 degrees, hence
  // 22.5.
  Run(0.25f);
  EXPECT_EQ(anim->currentState(), "run");
  EXPECT_NEAR(arm->localPosition().x, 1, 1e-4);
  EXPECT_NEAR(arm->localPosition().y, 2, 1e-4);
  EXPECT_NEAR(arm->localEulerAngles().z, 22.5f, 1e-3);
  EXPECT_FALSE(rt->Get("Probe/Arm/Light").activeSelf());  // flags step, they do not blend
  // Now at 0.75 s, halfway between the keys (2, 4) and (2, 0), so y is 2 again, this time on its
  // way down.
  Run(0.5f);
  EXPECT_NEAR(arm->localPosition().x, 2, 1e-4);
  EXPECT_NEAR(arm->localPosition().y, 2, 1e-4);
  EXPECT_TRUE(rt->Get("Probe/Arm/Light").activeSelf());
  Run(1.f);  // a clip that does not loop holds its last key
  EXPECT_NEAR(arm->localPosition().y, 0, 1e-4);
  EXPECT_NEAR(arm->localEulerAngles().z, 90, 1e-3);
}

TEST_F(ProbeAnimator, SpriteTrackStepsThroughPicturesAndColourBlends) {
  // The pictures have to exist before Load, because a sprite key that names an unknown picture
  // stops the scene from loading.
  content.Picture("open");
  content.Picture("shut");
  Load(R"({"duration": 1, "tracks": [
      {"path": "Arm", "property": "sprite", "keys": [[0, "open"], [0.5, "shut"]]},
      {"path": "Arm", "property": "color", "keys": [[0, [1, 1, 1, 1]], [1, [0, 0, 1, 0]]]}]})",
       R"({"objects": [{"name": "Probe", "components": [{"type": "Animator", "controller": "probe"}],
           "children": [{"name": "Arm", "components": [{"type": "SpriteRenderer"}]}]}]})");
  auto& sprite = rt->Get<eng::SpriteRenderer>("Probe/Arm");
  anim->SetTrigger("go");
  Run(0.25f);
  EXPECT_EQ(sprite.sprite.picture, "open");
  // A quarter of the way from white to clear blue: red has fallen from 1 to 0.75 while blue stays
  // at 1. At 0.75 s alpha is down to 0.25.
  EXPECT_NEAR(sprite.color.r, 0.75f, 1e-4);
  EXPECT_NEAR(sprite.color.b, 1.f, 1e-4);
  Run(0.5f);
  EXPECT_EQ(sprite.sprite.picture, "shut");
  EXPECT_NEAR(sprite.color.a, 0.25f, 1e-4);
}

// The same "color" property drives an Image where there is no SpriteRenderer, and its keys may be
// hex text as well as lists of numbers.
TEST_F(ProbeAnimator, ColourTrackTintsAUserInterfaceImage) {
  Load(R"({"duration": 1, "tracks": [{"path": "Arm", "property": "color", "keys": [[0, "#ffffff"], [1, "#000000"]]}]})",
       R"({"objects": [{"name": "Probe", "components": [{"type": "Animator", "controller": "probe"}],
           "children": [{"name": "Arm", "components": [{"type": "Image"}]}]}]})");
  anim->SetTrigger("go");
  Run(0.5f);
  EXPECT_NEAR(rt->Get<eng::Image>("Probe/Arm").color.g, 0.5f, 1e-4);
}

TEST_F(ProbeAnimator, LoopingClipStartsOverAtItsEnd) {
  Load(R"({"duration": 1, "loop": true, "tracks": [
      {"path": "Arm", "property": "position.x", "keys": [[0, 0], [1, 2]]}]})");
  anim->SetTrigger("go");
  float elapsed = 0;
  // The sample times count from the start, so each turn runs only the difference from the last
  // one. At 1.25 s the clip is a quarter into its second round, which gives x = 0.5.
  for (Sample s : {Sample{0.5f, 1.f}, {0.9f, 1.8f}, {1.25f, 0.5f}, {2.5f, 1.f}}) {
    Run(s.at - elapsed);
    elapsed = s.at;
    EXPECT_NEAR(arm->localPosition().x, s.x, 1e-3) << "at " << s.at << " s";
  }
  // The normalized time keeps the finished rounds: 2.5 means two full loops and a half, not 0.5.
  EXPECT_NEAR(anim->normalizedTime(), 2.5f, 1e-4);
}

// Nine frames reach 0.45 s and call nothing; the tenth reaches 0.5 s and calls Ping. The next call
// is due a full loop later, at 1.5 s, which is where the last run ends.
TEST_F(ProbeAnimator, EventCallsTheMethodWhenTheClipPassesItsTime) {
  Load(R"({"duration": 1, "loop": true, "events": [{"time": 0.5, "method": "Ping"}]})");
  auto& rec = rt->Get<Recorder>("Probe");
  anim->SetTrigger("go");
  Run(0.45f);
  EXPECT_EQ(rec.pings, 0);
  Run(0.05f);
  EXPECT_EQ(rec.pings, 1);
  Run(1.f);  // once more per loop
  EXPECT_EQ(rec.pings, 2);
}

TEST_F(ProbeAnimator, EventAtTheStartFiresOnceTheStateBegins) {
  Load(R"({"duration": 1, "events": [{"time": 0, "method": "Ping"}, {"time": 1, "method": "Ping"}]})");
  auto& rec = rt->Get<Recorder>("Probe");
  anim->SetTrigger("go");
  Run(kDt);
  EXPECT_EQ(rec.pings, 1);
  Run(2.f);  // the end event fires once; a finished clip fires nothing more
  EXPECT_EQ(rec.pings, 2);
}

// The second spent disabled adds nothing to the clip: 0.25 s before it and 0.25 s after it make
// 0.5 s, so x is 1.
TEST_F(ProbeAnimator, DisabledAnimatorHoldsItsPoseAndGoesOnWhenEnabled) {
  Load(kSlide);
  anim->SetTrigger("go");
  Run(0.25f);
  anim->SetEnabled(false);
  Run(1.f);
  EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-4);
  anim->SetEnabled(true);
  Run(0.25f);
  EXPECT_NEAR(arm->localPosition().x, 1.f, 1e-4);
}

// Half a second passes while frozen and is not made up after the switch to unscaled time. The clip
// stands at 0.25 + 0.5 = 0.75 s, so x is 1.5; with the frozen time added it would have reached its
// end at 2.
TEST_F(ProbeAnimator, TimeScaleZeroFreezesItUnlessItRunsOnUnscaledTime) {
  Load(kSlide);
  anim->SetTrigger("go");
  Run(0.25f);
  rt->time().timeScale = 0;
  Run(0.5f);
  EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-4);
  EXPECT_EQ(anim->currentState(), "run");
  anim->updateMode = eng::AnimatorUpdateMode::UnscaledTime;
  Run(0.5f);
  EXPECT_NEAR(arm->localPosition().x, 1.5f, 1e-4);
}

// Transitions are taken only while the animator's time moves. Until then the trigger stays set,
// and it is cleared when the transition uses it up.
TEST_F(ProbeAnimator, TriggerSetWhileFrozenWaitsUntilTimeRunsAgain) {
  Load(kSlide);
  rt->time().timeScale = 0;
  anim->SetTrigger("go");
  Run(0.5f);
  EXPECT_EQ(anim->currentState(), "rest");
  EXPECT_TRUE(anim->IsTriggerSet("go"));
  rt->time().timeScale = 1;
  Run(0.5f);
  EXPECT_EQ(anim->currentState(), "run");
  EXPECT_FALSE(anim->IsTriggerSet("go"));
}

TEST_F(ProbeAnimator, UnknownTriggerDoesNothingAndIsReportedOnce) {
  Load(kSlide);
  // Capturing starts after Load, so the one expected line can only come from the two SetTrigger
  // calls or the frames after them.
  eng::ScopedLogCapture log;
  anim->SetTrigger("jump");
  anim->SetTrigger("jump");
  Run(0.5f);
  EXPECT_EQ(anim->currentState(), "rest");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("\"jump\""), std::string::npos) << log.Lines()[0];
}

// Playing the state that is already running starts it again: 0.25 s after the second Play x is
// 0.5, where a clip that simply went on would show 1.5.
TEST_F(ProbeAnimator, PlayStartsAStateFromItsBeginning) {
  Load(kSlide);
  anim->Play("run");
  Run(0.5f);
  anim->Play("run");
  Run(0.25f);
  EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-4);
}

// Only the copy's trigger is set. The original must stay at x = 0, which shows that the two share
// neither triggers nor the object they move.
TEST_F(ProbeAnimator, CopiesAnimateOnTheirOwn) {
  Load(kSlide);
  eng::Object* copy = rt->world().Instantiate(rt->Get("Probe"));
  copy->name = "Copy";
  rt->Step(1, kDt);
  copy->GetComponent<Animator>()->SetTrigger("go");
  Run(0.5f);
  EXPECT_NEAR(rt->Get("Copy/Arm").localPosition().x, 1.f, 1e-4);
  EXPECT_NEAR(arm->localPosition().x, 0.f, 1e-4);
}

// The sample pin: "move" slides the bar 3 units along x in 0.5 s, "lock" shakes it and
// returns to rest, "idle" puts it back.
class PinAnimator : public ::testing::Test {
 protected:
  // No controller is written here: `rt` has default options and must find "pin" in the content
  // they lead to.
  void SetUp() override {
    rt.LoadSceneJson(R"({"objects": [{"name": "Pin", "components": [
        {"type": "Animator", "controller": "pin"}], "children": [{"name": "Bar"}]}]})");
    rt.Step(1, kDt);
    anim = &rt.Get<Animator>("Pin");
    bar = &rt.Get("Pin/Bar");
  }
  void Run(float seconds) { rt.Step(Frames(seconds), kDt); }
  Runtime rt;
  Animator* anim = nullptr;
  eng::Object* bar = nullptr;
};

TEST_F(PinAnimator, MoveSlidesTheBarAndIdleBringsItBack) {
  anim->SetTrigger("move");
  Run(0.25f);
  // Half of the 0.5 s slide gives half of the 3 units. Later the clip has ended and holds 3 until
  // "idle" resets the bar within one frame.
  EXPECT_NEAR(bar->localPosition().x, 1.5f, 1e-4);
  Run(0.5f);
  EXPECT_NEAR(bar->localPosition().x, 3.f, 1e-4);
  anim->SetTrigger("idle");
  Run(kDt);
  EXPECT_NEAR(bar->localPosition().x, 0.f, 1e-4);
}

TEST_F(PinAnimator, LockShakesTheBarAndReturnsToIdle) {
  anim->SetTrigger("lock");
  Run(0.05f);
  EXPECT_EQ(anim->currentState(), "lock");
  EXPECT_NEAR(bar->localEulerAngles().z, 6.f, 1e-3);
  Run(0.3f);
  EXPECT_EQ(anim->currentState(), "idle");
  // A tiny negative turn may read as almost 360 degrees. Adding half a turn before wrapping and
  // taking it off afterwards turns 359.9995 into -0.0005, which can be compared with 0.
  EXPECT_NEAR(eng::WrapDegrees(bar->localEulerAngles().z + 180) - 180, 0.f, 1e-3);
}

// The folder is not searched recursively, so the files in "clips" are not taken for controllers.
// The count keeps an empty folder from passing with nothing checked.
TEST(AnimationContent, EveryControllerLoads) {
  fs::path root = eng::build::kContentDir;
  eng::AnimationLibrary lib(root);
  int count = 0;
  for (auto& entry : fs::directory_iterator(root / "animations"))
    if (entry.path().extension() == ".json") {
      EXPECT_NO_THROW(lib.Controller(entry.path().stem().string())) << entry.path();
      ++count;
    }
  EXPECT_GT(count, 0);
}

struct BadClip {
  const char* name;
  const char* clip;
  const char* culprit;  // what the message must name besides the file
};

void PrintTo(const BadClip& c, std::ostream* os) { *os << c.name; }

class BrokenAnimation : public ::testing::TestWithParam<BadClip> {};

// The controller refers to the clip by name, so the fault lies one file further away. The message
// has to lead back along the whole way: the clip's file, the faulty word and the object whose
// Animator asked for it.
TEST_P(BrokenAnimation, StopsTheSceneLoadNamingTheFile) {
  TempContent content;
  content.Write("probe.json", R"({"states": [{"name": "run", "clip": "broken"}]})");
  content.Write("clips/broken.json", GetParam().clip);
  Runtime rt(eng::RuntimeOptions{content.dir()});
  try {
    rt.LoadSceneJson(kProbeScene);
    FAIL() << "the scene loaded";
  } catch (const eng::LoadError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("clips/broken.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(GetParam().culprit), std::string::npos) << msg;
    EXPECT_NE(msg.find("Probe"), std::string::npos) << msg;
  }
  // A load that failed must leave no objects of the scene behind.
  EXPECT_EQ(rt.Find("Probe"), nullptr);
}

// Every row breaks one rule, and all are found at load time, before a frame runs. Several depend
// on kProbeScene: it has no "Leg", its "Arm" has no component that could take a colour, and its
// Recorder offers "Ping" but no "Pong".
INSTANTIATE_TEST_SUITE_P(
    Animator, BrokenAnimation,
    ::testing::Values(
        BadClip{"UnknownTrackPath",
                R"({"duration": 1, "tracks": [{"path": "Leg", "property": "position", "keys": [[0, [0, 0]]]}]})",
                "\"Leg\""},
        BadClip{"MisspeltProperty",
                R"({"duration": 1, "tracks": [{"path": "Arm", "property": "positon", "keys": [[0, 1]]}]})",
                "\"positon\""},
        BadClip{"UnknownEventMethod",
                R"({"duration": 1, "events": [{"time": 0.5, "method": "Pong"}]})", "\"Pong\""},
        BadClip{"ArgumentForAMethodWithoutOne",
                R"({"duration": 1, "events": [{"time": 0.5, "method": "Ping", "arg": 3}]})", "\"Ping\""},
        BadClip{"KeyTimesOutOfOrder",
                R"({"duration": 1, "tracks": [{"path": "Arm", "property": "scale.x", "keys": [[0.5, 1], [0.2, 1]]}]})",
                "times must increase"},
        BadClip{"ActiveKeyNotTrueOrFalse",
                R"({"duration": 1, "tracks": [{"path": "Arm", "property": "active", "keys": [[0, 1]]}]})",
                "true or false"},
        BadClip{"ColorWithoutASpriteRenderer",
                R"({"duration": 1, "tracks": [{"path": "Arm", "property": "color", "keys": [[0, "#ff0000"]]}]})",
                "SpriteRenderer"},
        BadClip{"UnknownSprite",
                R"({"duration": 1, "tracks": [{"path": "", "property": "sprite", "keys": [[0, "nowhere"]]}]})",
                "\"nowhere\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the clip is written inside the controller and has no file of its own, so the message gives
// the controller's file and the state. The track is checked against the prefab's own children, and
// this prefab has none.
TEST(AnimatorLoad, PrefabWithAnUnknownPathFailsWhereverItIsUsed) {
  TempContent content;
  content.Write("probe.json", R"({"states": [{"name": "run", "clip": {"duration": 1, "tracks": [
      {"path": "Leg", "property": "position.y", "keys": [[0, 1]]}]}}]})");
  fs::create_directories(content.dir() / "prefabs");
  std::ofstream(content.dir() / "prefabs" / "Probe.json")
      << R"({"name": "Probe", "components": [{"type": "Animator", "controller": "probe"}]})";
  Runtime rt(eng::RuntimeOptions{content.dir()});
  try {
    rt.LoadSceneJson(R"({"objects": [{"prefab": "prefabs/Probe"}]})");
    FAIL() << "the scene loaded";
  } catch (const eng::LoadError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("probe.json (state \"run\")"), std::string::npos) << msg;
    EXPECT_NE(msg.find("\"Leg\""), std::string::npos) << msg;
  }
}

}  // namespace
