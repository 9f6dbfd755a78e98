/*
 * Simulates presses, drags, taps and releases and compares the exact sequence of events that
 * objects and claimers hear. The input helpers turn a world point into a screen point and run the
 * frames; touch probes and claimers then append lines to the shared InputJournal. The whole list
 * is compared, so a missing, extra or reordered event fails. The journal outlives a Runtime, so it
 * has to be cleared before each test and before each table case that reads it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Collider3D.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/input/InputProbe.h"

using eng::Runtime;
using eng::Vec2;
using eng::Vec3;
using test::InputJournal;
using test::SceneWith;
using Lines = std::vector<std::string>;
namespace input = eng::input;

namespace {

class Pointer : public ::testing::Test {
 protected:
  void SetUp() override { InputJournal().clear(); }
  eng::Input& in() { return *rt.world().Get<eng::Input>(); }
  Runtime rt;
};

// A covers x -4 to -2 and B covers x 2 to 4, both from y -1 to 1. The journal holds screen pixels,
// 96 per world unit around (540, 960) with y upward: x -3 gives 540 - 288 = 252, and y 1 gives 960
// + 96 = 1056.
constexpr const char* kTwoPins = R"(
  {"name": "A", "position": [-3, 0], "components": [{"type": "BoxCollider3D", "size": [2, 2, 1]},
    {"type": "TouchProbe", "label": "A"}]},
  {"name": "B", "position": [3, 0], "components": [{"type": "BoxCollider3D", "size": [2, 2, 1]},
    {"type": "TouchProbe", "label": "B"}]})";

// The object under the press keeps the pointer until release. A therefore gets the up event
// although the pointer is at 828, over B, and B hears nothing.
TEST_F(Pointer, PressDragsEveryHeldFrameAndReleaseGoesToThePressedObject) {
  rt.LoadSceneJson(SceneWith(kTwoPins));
  rt.Step();
  input::Press(rt, {-3, 0});
  input::Drag(rt, {-2, 1});
  // A held pointer sends a drag each frame even at the same position, hence the second A.drag line
  // at 348,1056.
  rt.Step();  // held without moving
  input::Release(rt, {3, 0});  // over B
  rt.Step();
  EXPECT_EQ(InputJournal(), (Lines{"A.down@252,960", "A.drag@348,1056", "A.drag@348,1056",
                                   "A.up@828,960"}));
}

TEST_F(Pointer, PressOutsideEveryAreaReachesNobody) {
  rt.LoadSceneJson(SceneWith(kTwoPins));
  // The target is chosen at the press alone. The swipe ends over B, but B was not under the
  // pointer when it went down.
  input::Swipe(rt, {0, 5}, {3, 0});
  EXPECT_TRUE(InputJournal().empty());
}

TEST_F(Pointer, PressedObjectDeactivatedWhileHeldHearsNothingMore) {
  rt.LoadSceneJson(SceneWith(kTwoPins));
  input::Press(rt, {-3, 0});
  // Deactivated between frames of one press: neither a drag nor the closing up event may follow.
  rt.Get("A").SetActive(false);
  input::Drag(rt, {-2, 0});
  input::Release(rt);
  EXPECT_EQ(InputJournal(), (Lines{"A.down@252,960"}));
}

TEST_F(Pointer, NearestEnabledAreaOfActiveObjectIsPicked) {
  struct Case {
    const char* what;
    std::function<void(Runtime&)> change;
    std::string picked;  // empty: nobody
  };
  // Smaller z is nearer to the viewer. Front spans z -1.25 to -0.75 and Back spans 0.75 to 1.25,
  // so Front wins until it is switched off or moved to z 3. With both at z -1 the tie goes to
  // Back, the later one in the scene.
  const Case cases[] = {
      {"the nearer one", [](Runtime&) {}, "Front"},
      {"front area disabled", [](Runtime& r) { r.Get("Front").GetComponent<eng::Collider3D>()->SetEnabled(false); }, "Back"},
      {"front object inactive", [](Runtime& r) { r.Get("Front").SetActive(false); }, "Back"},
      {"front moved behind", [](Runtime& r) { r.Get("Front").SetLocalPosition({0, 0, 3}); }, "Back"},
      {"same distance: later in the file", [](Runtime& r) { r.Get("Back").SetLocalPosition({0, 0, -1}); }, "Back"},
      {"sphere nearer than both", [](Runtime& r) { r.Get("Ball").SetActive(true); }, "Ball"},
      {"every area off", [](Runtime& r) {
         r.Get("Front").SetActive(false);
         r.Get("Back").GetComponent<eng::Collider3D>()->SetEnabled(false);
       }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputJournal().clear();
    Runtime r;
    r.LoadSceneJson(SceneWith(R"(
      {"name": "Front", "position": [0, 0, -1], "components": [{"type": "BoxCollider3D",
        "size": [2, 2, 0.5]}, {"type": "TouchProbe", "label": "Front"}]},
      {"name": "Back", "position": [0, 0, 1], "components": [{"type": "BoxCollider3D",
        "size": [2, 2, 0.5]}, {"type": "TouchProbe", "label": "Back"}]},
      {"name": "Ball", "active": false, "position": [0.5, 0, -3], "components": [
        {"type": "SphereCollider3D", "radius": 1}, {"type": "TouchProbe", "label": "Ball"}]})"));
    c.change(r);
    // This point lies inside both boxes and about 0.36 from the ball's centre line, well within
    // its radius of 1, so depth and enabled state decide the pick.
    input::Tap(r, {0.2f, 0.2f});
    Lines want;
    // 0.2 units are 19.2 pixels, so the point is (559.2, 979.2), which the journal shows as
    // 559,979.
    if (!c.picked.empty()) want = {c.picked + ".down@559,979", c.picked + ".up@559,979"};
    EXPECT_EQ(InputJournal(), want);
  }
}

// Picks directly through Input::Pick, without a press, so each row depends only on how position,
// rotation and scale shape the collider.
TEST_F(Pointer, TransformsOfObjectAndParentsShapeTheArea) {
  struct Case {
    const char* what;
    std::string object;  // named "T", may hold the area on a child
    Vec3 point;
    bool hit;
  };
  // Turned by 90 degrees the bar reaches 2 along y but only 0.25 along x, so 1.8 hits upward and
  // misses sideways.
  const std::string thinBar = R"({"name": "T", "rotation": 90, "components": [
      {"type": "BoxCollider3D", "size": [4, 0.5, 1]}]})";
  // Both test points are 1.414 from the centre: (1, 1) runs along the bar, within its half length
  // of 2, while (1, -1) runs across it, past its half width of 0.2.
  const std::string diagonal = R"({"name": "T", "rotation": 45, "components": [
      {"type": "BoxCollider3D", "size": [4, 0.4, 1]}]})";
  // The parent's scale doubles the child's half width to 1 and leaves its half height at 0.5.
  const std::string stretched = R"({"name": "T", "scale": [2, 1, 1], "children": [{"name": "C",
      "components": [{"type": "BoxCollider3D", "size": [1, 1, 1]}]}]})";
  const std::string turnedParent = R"({"name": "T", "rotation": 90, "children": [{"name": "C",
      "position": [2, 0], "components": [{"type": "BoxCollider3D", "size": [1, 1, 1]}]}]})";
  const std::string offset = R"({"name": "T", "components": [
      {"type": "BoxCollider3D", "center": [1, 0, 0], "size": [1, 1, 1]}]})";
  const std::string turnedAboutY = R"({"name": "T", "rotation": [0, 90, 0], "components": [
      {"type": "BoxCollider3D", "size": [4, 1, 1]}]})";
  const std::string mirrored = R"({"name": "T", "scale": [-2, 1, 1], "components": [
      {"type": "BoxCollider3D", "size": [1, 1, 1]}]})";
  // The largest scale factor applies to the whole radius: 0.5 * 3 = 1.5. The point (1.1, 1.1) is
  // 1.556 away and misses, although a square of that half size would contain it.
  const std::string bigBall = R"({"name": "T", "scale": [1, 3, 1], "components": [
      {"type": "SphereCollider3D", "radius": 0.5}]})";
  const std::string flat = R"({"name": "T", "components": [
      {"type": "BoxCollider3D", "size": [2, 2]}]})";
  const Case cases[] = {
      {"bar turned upright: along", thinBar, {0, 1.8f}, true},
      {"bar turned upright: across", thinBar, {1.8f, 0}, false},
      {"bar at 45 degrees: on it", diagonal, {1, 1}, true},
      {"bar at 45 degrees: off it", diagonal, {1, -1}, false},
      {"stretched parent: inside", stretched, {0.9f, 0}, true},
      {"stretched parent: beyond", stretched, {1.1f, 0}, false},
      {"stretched parent: height kept", stretched, {0, 0.6f}, false},
      {"turned parent moves the child", turnedParent, {0, 2}, true},
      {"turned parent: old place", turnedParent, {2, 0}, false},
      {"centre offset: there", offset, {1.4f, 0}, true},
      {"centre offset: origin", offset, {0, 0}, false},
      {"turned about y: narrow now", turnedAboutY, {1.5f, 0}, false},
      {"turned about y: still there", turnedAboutY, {0.4f, 0}, true},
      {"mirrored scale", mirrored, {-0.9f, 0}, true},
      {"sphere takes the largest scale", bigBall, {1.4f, 0}, true},
      {"sphere stays round", bigBall, {1.1f, 1.1f}, false},
      {"flat box", flat, {0.9f, -0.9f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime r;
    r.LoadSceneJson(SceneWith(c.object));
    eng::Collider3D* picked = r.world().Get<eng::Input>()->Pick(input::ToScreen(r, c.point));
    EXPECT_EQ(picked != nullptr, c.hit);
  }
}

// A claimer that logs the presses it takes. A refusal leaves no line, so the journal cannot show
// that it was asked in vain.
class HalfScreen : public eng::PointerClaimer {
 public:
  HalfScreen(std::string name, bool left) : name_(std::move(name)), left_(left) {}
  bool ClaimsPointer(Vec2 s) override {
    // 540 is the screen position of world x 0. With left_ false it claims the whole screen.
    bool mine = left_ ? s.x < 540 : true;
    if (mine) InputJournal().push_back(name_ + ".claim");
    return mine;
  }
  void ClaimedPointerDrag(Vec2) override { InputJournal().push_back(name_ + ".drag"); }
  void ClaimedPointerReleased(Vec2) override { InputJournal().push_back(name_ + ".released"); }

 private:
  std::string name_;
  bool left_;
};

// A claimer is asked once per press, and its answer holds until release: the swipe crosses to the
// right half, yet drags and release still go to ui. The later tap at x 828 is refused by ui and so
// reaches B.
TEST_F(Pointer, ClaimedPressNeverReachesTheTouchAreas) {
  rt.LoadSceneJson(SceneWith(kTwoPins));
  HalfScreen ui("ui", true);
  in().AddClaimer(ui, 10);
  input::Swipe(rt, {-3, 0}, {3, 0}, 2);  // starts over A, on the claimed half
  // The pointer state of Input reports the release even though a claimer took the press.
  EXPECT_TRUE(in().wentUp());
  input::Tap(rt, {3, 0});
  EXPECT_EQ(InputJournal(), (Lines{"ui.claim", "ui.drag", "ui.drag", "ui.released",
                                   "B.down@828,960", "B.up@828,960"}));
  // ui is a local that dies before the fixture's rt, so it is taken off the list first.
  in().RemoveClaimer(ui);
}

TEST_F(Pointer, HigherPriorityClaimerIsAskedFirst) {
  rt.LoadSceneJson(SceneWith(kTwoPins));
  HalfScreen low("low", false), high("high", false);
  in().AddClaimer(low, 1);
  in().AddClaimer(high, 5);
  input::Tap(rt, {-3, 0});
  input::Press(rt, {-3, 0});
  // The release that follows reaches nobody: high is gone, and low does not inherit a press it
  // never claimed. Only the next tap asks low.
  in().RemoveClaimer(high);  // gone while it holds the press
  input::Release(rt);
  input::Tap(rt, {-3, 0});
  EXPECT_EQ(InputJournal(), (Lines{"high.claim", "high.released", "high.claim", "low.claim",
                                   "low.released"}));
  in().RemoveClaimer(low);
}

}  // namespace
