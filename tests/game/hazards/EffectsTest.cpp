/*
 * Runs the small visual components in tiny JSON scenes and checks what they leave on objects,
 * materials and images after a known stretch of time. Most tests load a scene, step the Runtime to
 * just before and just after a moment that matters, and compare the state with a value worked out
 * from the component's rate or delay. The FlipBook and UiMotion fixtures can replace their Runtime
 * between the cases of one test. Where a component reaches the level through hazards::Link(), a
 * LinkOverride stands in for that call during the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/hazards/AnimatedUVs.h"
#include "game/hazards/ArrowPanelAnimation.h"
#include "game/hazards/AutoDestroy.h"
#include "game/hazards/BlurController.h"
#include "game/hazards/Disableit.h"
#include "game/hazards/FadeEffectHandler.h"
#include "game/hazards/HeroLink.h"
#include "game/hazards/LiquidAnim.h"
#include "game/hazards/MoveEffectHandler.h"
#include "game/hazards/MoveEffectHandlerGun.h"
#include "game/hazards/ScrollUV_Caustics.h"
#include "game/hazards/SetParticleOutLine.h"
#include "game/hazards/SetPlayerAnimation.h"
#include "game/hazards/TileOffsetMove.h"
#include "game/hazards/UIitemanimation.h"

using eng::Runtime;
using eng::Vec2;
using eng::Vec3;

namespace {

// Puts one call of the hazards' link to the level in place for a test and back afterwards.
template <class Fn>
class LinkOverride {
 public:
  // The old function is copied into saved_ before the body replaces it, so the order of these
  // steps matters.
  LinkOverride(Fn& slot, Fn with) : slot_(slot), saved_(slot) { slot_ = std::move(with); }
  // Restoring is needed because the replacements capture a test's local variables by reference,
  // and the link would otherwise go on calling them after the test ends.
  ~LinkOverride() { slot_ = saved_; }

 private:
  // Held by reference, so the slot must outlive this object.
  Fn& slot_;
  Fn saved_;
};

TEST(EffectTimers, AutoDestroyRemovesItsObjectAfterItsDuration) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": [{"name": "Puff", "components": [{"type": "AutoDestroy", "duration": 1.5}]}]})");
  // The two looks fall at 1.4 s and 1.6 s, on either side of the 1.5 s duration.
  rt.StepSeconds(1.4f);
  EXPECT_NE(rt.world().Find("Puff"), nullptr);
  rt.StepSeconds(0.2f);
  EXPECT_EQ(rt.world().Find("Puff"), nullptr);
}

TEST(EffectTimers, DisableitKeepsEveryScheduledSwitchOff) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": [{"name": "Glow", "components": [{"type": "Disableit", "Timervalue": 2}]}]})");
  eng::Object& glow = rt.Get("Glow");
  // The object starts switched on, so its first call is due at 2 s. Switching it off at 0.5 s does
  // not cancel that call.
  rt.StepSeconds(0.5f);
  glow.SetActive(false);
  rt.StepSeconds(0.5f);
  glow.SetActive(true);  // at 1 s: its own call is due at 3 s, the first still at 2 s
  rt.StepSeconds(1.1f);
  EXPECT_FALSE(glow.activeSelf()) << "the first switch-on's call still holds";
  glow.SetActive(true);  // at 2.1 s: the 3 s call is still pending
  rt.StepSeconds(1.f);
  EXPECT_FALSE(glow.activeSelf()) << "the second switch-on's call";
  glow.SetActive(true);  // at 3.1 s: the 2.1 s switch-on's call is due at 4.1 s
  // This stops at 4.0 s, just short of the last call at 4.1 s; the next step passes it.
  rt.StepSeconds(0.9f);
  EXPECT_TRUE(glow.activeSelf());
  rt.StepSeconds(0.2f);
  EXPECT_FALSE(glow.activeSelf());
}

// `renderer` and `effect` are each a complete component object in JSON, joined here into one
// component list.
std::string Surface(const std::string& name, const std::string& renderer, const std::string& effect) {
  return R"({"name": ")" + name + R"(", "components": [)" + renderer + "," + effect + "]}";
}
// Two different materials let a test tell whether an effect touched the slot it was given or the
// first one.
const char* kTwoMaterials = R"({"type": "MeshRenderer", "materials": ["water", "lava"]})";

TEST(TextureScroll, AnimatedUVsAdvancesATenthOfItsRateAndSetsTheNamedTextureWhileDrawn) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": [)" +
                   Surface("Surface", kTwoMaterials,
                           R"({"type": "AnimatedUVs", "materialIndex": 1, "uvAnimationRate": [2, -1],
                               "textureName": "_Caustics"})") +
                   "]}");
  // A tenth of the rate (2, -1) over one second gives an offset of (0.2, -0.1).
  rt.StepSeconds(1.f, 0.02f);
  auto& renderer = rt.Get<eng::MeshRenderer>("Surface");
  auto& uvs = rt.Get<AnimatedUVs>("Surface");
  EXPECT_NEAR(uvs.uvOffset.x, 0.2f, 1e-3f);
  EXPECT_NEAR(uvs.uvOffset.y, -0.1f, 1e-3f);
  // This is the renderer's own copy in slot 1. Its main offset must stay at zero, because the
  // effect was told to move "_Caustics" instead.
  eng::Material& second = *renderer.materials()[1];
  EXPECT_NEAR(second.GetTextureOffset("_Caustics").x, 0.2f, 1e-3f);
  EXPECT_EQ(second.mainTextureOffset, (Vec2{0, 0}));
  EXPECT_EQ(eng::Materials::Of(rt.world()).Get("lava")->GetTextureOffset("_Caustics"), (Vec2{0, 0}))
      << "the asset stays as it is";

  // After a second more the counter stands at 0.4, while the material keeps the 0.2 it had when
  // drawing stopped.
  renderer.SetEnabled(false);
  rt.StepSeconds(1.f, 0.02f);
  EXPECT_NEAR(uvs.uvOffset.x, 0.4f, 1e-3f) << "the offset goes on counting";
  EXPECT_NEAR(second.GetTextureOffset("_Caustics").x, 0.2f, 1e-3f) << "but is not shown";
}

TEST(TextureScroll, CausticsFollowTheClockAndTheTriggerHoldsThem) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": [)" +
                   Surface("Pool", kTwoMaterials,
                           R"({"type": "ScrollUV_Caustics", "horizontalScrollSpeed": 0.5, "verticalScrollSpeed": -0.25})") +
                   R"(, {"name": "Bare", "components": [{"type": "ScrollUV_Caustics"}]}]})");
  // Two seconds at speeds 0.5 and -0.25 give the offset (1, -0.5).
  rt.StepSeconds(2.f, 0.02f);
  eng::Material& m = rt.Get<eng::MeshRenderer>("Pool").material();
  EXPECT_NEAR(m.mainTextureOffset.x, 1.f, 0.02f);
  EXPECT_NEAR(m.mainTextureOffset.y, -0.5f, 0.02f);
  // The trigger is a toggle: this call stops the scroll at 2 s and the next one, at 3 s, starts it
  // again.
  rt.Get<ScrollUV_Caustics>("Pool").DoActivateTrigger();
  rt.StepSeconds(1.f, 0.02f);
  EXPECT_NEAR(m.mainTextureOffset.x, 1.f, 0.02f);
  rt.Get<ScrollUV_Caustics>("Pool").DoActivateTrigger();
  // One frame later the clock reads 3.02 s, and 3.02 times 0.5 is 1.51. Going on from the held
  // offset would give only about 1.01.
  rt.StepSeconds(0.02f, 0.02f);
  EXPECT_NEAR(m.mainTextureOffset.x, 1.51f, 0.03f) << "it picks up the clock, not where it stopped";
  EXPECT_FALSE(rt.Get<ScrollUV_Caustics>("Bare").enabled()) << "nothing to scroll";
}

TEST(TextureScroll, TileOffsetMoveScrollsTheSharedMaterialForEveryone) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "materials": ["water"]},
                                 {"type": "TileOffsetMove", "thisMat": "water", "speed": 0.3}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "materials": ["water"]}]}]})");
  rt.StepSeconds(1.f, 0.02f);
  // This is the shared asset itself, not a renderer's copy. B has no scroll component but points
  // to the same material, so it moves along with A.
  auto water = eng::Materials::Of(rt.world()).Get("water");
  EXPECT_NEAR(water->mainTextureOffset.x, 0.3f, 0.01f);
  EXPECT_EQ(water->mainTextureOffset.y, 0);
  EXPECT_EQ(rt.Get<eng::MeshRenderer>("B").sharedMaterial(), water);
  water->mainTextureOffset = {0, 0};  // the asset outlives the test's world
}

TEST(TextureScroll, ArrowPanelsScrollOneAxisAndKeepTheOtherOfTheFirstMaterial) {
  struct Case {
    const char* name;
    // `front` picks the vertical axis. `toLeft` reverses the horizontal scroll, and `backward`
    // reverses the vertical one but has no effect without `front`.
    bool front, backward, toLeft;
    Vec2 expected;  // at 1 s, speed 2, the first material's offset (0.25, 0.75)
  };
  for (Case c : {Case{"to the right", false, false, false, {2, 0.75f}},
                 Case{"to the left", false, false, true, {-2, 0.75f}},
                 Case{"up", true, false, false, {0.25f, 2}}, Case{"down", true, true, false, {0.25f, -2}},
                 Case{"backward is only for the vertical scroll", false, true, false, {2, 0.75f}}}) {
    Runtime rt;
    rt.LoadSceneJson(R"({"objects": [)" +
                     Surface("Panel", kTwoMaterials,
                             std::string(R"({"type": "ArrowPanelAnimation", "AnimationSpeed": 2, "indexValue": 1, "front": )") +
                                 (c.front ? "true" : "false") + R"(, "backward": )" + (c.backward ? "true" : "false") +
                                 R"(, "ToLeft": )" + (c.toLeft ? "true" : "false") + "}") +
                     "]}");
    // The two axes get different values so that the kept one can be recognised. The panel scrolls
    // material 1, yet the offset it keeps must come from material 0.
    rt.Get<eng::MeshRenderer>("Panel").materials()[0]->mainTextureOffset = {0.25f, 0.75f};
    rt.StepSeconds(1.f, 0.02f);
    Vec2 got = rt.Get<eng::MeshRenderer>("Panel").materials()[1]->mainTextureOffset;
    // The tolerance leaves room for one frame of difference, which is 0.04 at speed 2 and 0.02 s a
    // step.
    EXPECT_NEAR(got.x, c.expected.x, 0.05f) << c.name;
    EXPECT_NEAR(got.y, c.expected.y, 0.05f) << c.name;
  }
}

// A 4 x 2 sheet of 20 x 10 pixel tiles on a mesh; the flip-book plays `frames` of them at 10 a second.
class FlipBook : public ::testing::Test {
 protected:
  // Call this before stepping: the sheet is put on the material after the scene loads but before
  // the first step, when the component cuts it into frames.
  void Load(const std::string& fields) {
    rt->LoadSceneJson(R"({"objects": [{"name": "Lava", "components": [{"type": "MeshRenderer", "materials": ["lava"]},
      {"type": "LiquidAnim", )" + fields + "}]}]}");
    // Four bytes a pixel for 80 x 20 pixels. Four columns and two rows then give tiles of 20 x 10.
    sheet = eng::Texture::FromPixels(80, 20, std::vector<std::uint8_t>(80 * 20 * 4, 255));
    rt->Get<eng::MeshRenderer>("Lava").material().mainTexture = sheet;
  }
  LiquidAnim& Anim() { return rt->Get<LiquidAnim>("Lava"); }
  // Returned by reference so that a test can compare addresses and tell which frame object is on
  // the material.
  const eng::Texture& Shown() { return *rt->Get<eng::MeshRenderer>("Lava").material().mainTexture; }
  // Assigning a new Runtime directly would construct it while the old one still exists, so the old
  // one is dropped first. References taken from the old world are invalid afterwards.
  void Reset() {
    rt.reset();  // one world at a time
    rt = std::make_unique<Runtime>();
  }
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
  std::shared_ptr<eng::Texture> sheet;
};

TEST_F(FlipBook, SlicesTheSheetRowByRowFromTheTop) {
  Load(R"("AnimTileX": 4, "AnimTileY": 2, "framesCount": 6, "animSpeedFPS": 10)");
  rt->Step(1, 0.02f);
  ASSERT_EQ(Anim()._animationTexture.size(), 6u);
  // Six of the eight tiles are used: the whole top row, then the first two of the second row,
  // where y is 10.
  std::vector<eng::PixelRect> want = {{0, 0, 20, 10}, {20, 0, 20, 10}, {40, 0, 20, 10},
                                      {60, 0, 20, 10}, {0, 10, 20, 10}, {20, 10, 20, 10}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(Anim()._animationTexture[i]->region, want[i]) << "frame " << i;
    EXPECT_EQ(Anim()._animationTexture[i]->source, sheet);
  }
}

TEST_F(FlipBook, PlaysAtItsRateScrollsAndStartsOverAfterTheLastFrame) {
  Load(R"("AnimTileX": 4, "AnimTileY": 2, "framesCount": 6, "animSpeedFPS": 10, "textureSize": [2, 3],
          "scrollSpeed": [0.5, 0])");
  rt->Step(1, 0.01f);  // starts
  struct Sample {
    float at;
    int frame;
  };
  float t = 0;
  // At 10 frames a second each frame lasts 0.1 s. The times lie away from the frame changes, so
  // the short starting step cannot tip a result. At 0.65 s six frames have passed and the first
  // shows again.
  for (Sample s : {Sample{0.05f, 0}, Sample{0.15f, 1}, Sample{0.55f, 5}, Sample{0.65f, 0}, Sample{0.78f, 1}}) {
    // The sample times count from the start of the loop, so only the difference to the previous
    // one is stepped.
    rt->StepSeconds(s.at - t, 0.01f);
    t = s.at;
    EXPECT_EQ(&Shown(), Anim()._animationTexture[size_t(s.frame)].get()) << "at " << s.at << " s";
  }
  eng::Material& m = rt->Get<eng::MeshRenderer>("Lava").material();
  EXPECT_EQ(m.mainTextureScale, (Vec2{2, 3}));
  // 0.78 s at 0.5 a second is 0.39; starting the frames over does not reset the scroll.
  EXPECT_NEAR(m.mainTextureOffset.x, 0.39f, 0.02f);
}

TEST_F(FlipBook, ASheetItCannotPlayLeavesItStillWithoutFailing) {
  struct Case {
    const char* fields;
    size_t frames;
  };
  // A tile count of zero or less, or no frames at all, leaves an empty list and a disabled
  // component. Asking for 64 frames is cut to the 4 x 2 = 8 tiles present, and those still play.
  for (Case c : {Case{R"("AnimTileX": 0, "AnimTileY": 2)", 0}, Case{R"("AnimTileX": 4, "AnimTileY": -1)", 0},
                 Case{R"("AnimTileX": 4, "AnimTileY": 2, "framesCount": 0)", 0},
                 Case{R"("AnimTileX": 4, "AnimTileY": 2, "framesCount": 64)", 8}}) {
    Reset();
    Load(c.fields);
    rt->StepSeconds(1.f, 0.02f);
    EXPECT_EQ(Anim()._animationTexture.size(), c.frames) << c.fields;
    EXPECT_EQ(Anim().enabled(), c.frames > 0) << c.fields;
  }
}

TEST(CameraBlur, TheLevelCameraBlurIsAnImageEffectALevelCanTune) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera"}, {"type": "BlurController", "iterations": 2, "blurSpread": 0.4}]},
    {"name": "Tune", "components": [{"type": "SetParticleOutLine", "SetOutLine": 1.5, "iterations": 0}]}]})");
  auto& cam = rt.Get<eng::Camera>("Cam");
  // The link is set before the first step, which is when the "Tune" object passes its values to
  // the level camera.
  LinkOverride<std::function<eng::Camera*()>> level(hazards::Link().levelCamera, [&] { return &cam; });
  auto& blur = rt.Get<BlurController>("Cam");
  // The blur is already listed as an effect of the camera once the scene is loaded, before any
  // step.
  ASSERT_EQ(eng::ImageEffects(cam).size(), 1u);
  EXPECT_EQ(eng::ImageEffects(cam)[0], &blur);
  EXPECT_EQ(blur.iterations, 2);
  // The step replaces the spread of 0.4 with SetOutLine's 1.5, while a count of 0 leaves the
  // camera's 2 passes alone.
  rt.Step(1);
  EXPECT_EQ(blur.blurSpread, 1.5f);
  EXPECT_EQ(blur.iterations, 2) << "no pass count given, the camera's stays";
}

TEST(CameraBlur, WithoutALevelCameraTheTuningDoesNothing) {
  Runtime rt;
  LinkOverride<std::function<eng::Camera*()>> level(hazards::Link().levelCamera, [] { return nullptr; });
  rt.LoadSceneJson(R"({"objects": [{"name": "Tune", "components": [{"type": "SetParticleOutLine", "SetOutLine": 1, "iterations": 4}]}]})");
  // There is nothing to compare here; the test passes if these steps run without a crash when the
  // link returns null.
  rt.Step(2);
}

TEST(HeroAnimationZone, TheHeroGetsItsReactionOnceAndOthersNone) {
  std::vector<std::string> given;
  // Declared after `given`, so the link is restored before the list it writes to is destroyed.
  LinkOverride<std::function<void(const std::string&)>> anim(hazards::Link().setAnim,
                                                             [&](const std::string& n) { given.push_back(n); });
  Runtime rt;
  // The stone lies in the zone from the start and the hero waits at x 10, well outside. Gravity is
  // off so that both stay where they are put.
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Zone", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2]},
                                    {"type": "SetPlayerAnimation", "PlayerAnim": 3}]},
    {"name": "Hero", "tag": "Player", "position": [10, 0], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.3}]},
    {"name": "Stone", "tag": "stones", "position": [0, 0], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.3}]}]})");
  rt.StepSeconds(0.1f, 0.02f);
  EXPECT_TRUE(given.empty()) << "a stone in the zone";
  eng::Object& hero = rt.Get("Hero");
  // The hero enters, leaves and enters again, so a reaction on every entry would show up as a
  // second name.
  for (Vec3 at : {Vec3{0, 0, 0}, Vec3{10, 0, 0}, Vec3{0, 0, 0}}) {
    hero.SetPosition(at);
    rt.StepSeconds(0.1f, 0.02f);
  }
  EXPECT_EQ(given, (std::vector<std::string>{"Finish"}));
  // The zone switches its collider off after the first reaction, which keeps later visits from
  // counting.
  EXPECT_FALSE(rt.Get<eng::Collider2D>("Zone").enabled());
}

// --- slides, entrances and fades ---

class UiMotion : public ::testing::Test {
 public:
  // `item` sits on a canvas page at (100, 200), or in the world there when `ui` is false.
  void Load(const std::string& component, bool ui = true, bool active = true) {
    // With `active` false the item loads switched off, so a test can choose the moment its effect
    // begins and look at the start state before any step.
    std::string item = R"({"name": "Item", "active": )" + std::string(active ? "true" : "false") +
                       R"(, "position": [100, 200], "components": [)" +
                       (ui ? R"({"type": "UIRect", "size": [200, 100]}, {"type": "Image", "color": [0.2, 0.4, 0.6, 1]}, )"
                           : "") +
                       component + "]}";
    rt->LoadSceneJson(ui ? R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [)" + item + "]}]}"
                        : R"({"objects": [)" + item + "]}");
  }
  // An item in the world has no "UI" parent, so the path depends on how the scene was loaded.
  eng::Object& Item() { return rt->Get(rt->world().Find("UI") ? "UI/Item" : "Item"); }
  eng::Image& Picture() { return *Item().GetComponent<eng::Image>(); }
  void Reset() {
    rt.reset();  // one world at a time
    rt = std::make_unique<Runtime>();
  }
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
};

TEST_F(UiMotion, MoveEffectSlidesInFromEachSideAndLandsWhereItWasPlaced) {
  struct Case {
    int mode;
    Vec3 start;
  };
  // The start is 1500 units from the resting place (100, 200): above for mode 0, below for 1, left
  // for 2 and right for 3. Mode 2, for example, starts at 100 - 1500 = -1400.
  for (bool ui : {true, false})
    for (Case c : {Case{0, {100, 1700, 0}}, Case{1, {100, -1300, 0}}, Case{2, {-1400, 200, 0}}, Case{3, {1600, 200, 0}}}) {
      Reset();
      Load(R"({"type": "MoveEffectHandler", "_moveMode": )" + std::to_string(c.mode) +
               R"(, "moveTime": 0.4, "moveDelay": 0.2})",
           ui);
      rt->Step(1, 0.01f);
      EXPECT_NEAR(Item().localPosition().x, c.start.x, 1) << "mode " << c.mode << (ui ? " ui" : " world");
      EXPECT_NEAR(Item().localPosition().y, c.start.y, 1) << "mode " << c.mode << (ui ? " ui" : " world");
      rt->StepSeconds(0.15f, 0.01f);  // still in its delay
      EXPECT_NEAR(Item().localPosition().y, c.start.y, 1) << "mode " << c.mode;
      // This reaches 0.76 s, past the end of the slide at 0.2 + 0.4 = 0.6 s.
      rt->StepSeconds(0.6f, 0.01f);
      EXPECT_NEAR(Item().localPosition().x, 100, 0.01f) << "mode " << c.mode;
      EXPECT_NEAR(Item().localPosition().y, 200, 0.01f) << "mode " << c.mode;
    }
}

TEST_F(UiMotion, MoveEffectSwitchedOnAgainMidSlideStartsFromTheSameOffset) {
  Load(R"({"type": "MoveEffectHandler", "_moveMode": 0, "moveTime": 1, "moveDelay": 0, "defaultValue": 1000})");
  rt->StepSeconds(0.6f, 0.01f);
  EXPECT_LT(Item().localPosition().y, 1100);
  Item().SetActive(false);
  Item().SetActive(true);
  // Read without a step, so the jump back happens on switching on. 1200 is the resting 200 plus
  // 1000; measured from the half-finished slide it would be higher.
  EXPECT_NEAR(Item().localPosition().y, 1200, 0.5f);
  rt->StepSeconds(1.1f, 0.01f);
  EXPECT_NEAR(Item().localPosition().y, 200, 0.01f);
  EXPECT_EQ(rt->Get<MoveEffectHandler>("UI/Item")._InitialPosition, (Vec3{100, 200, 0}));
}

TEST_F(UiMotion, GunPartsSlideOnlyWhenAsked) {
  Load(R"({"type": "MoveEffectHandlerGun", "_moveMode": 3, "moveTime": 0.3, "defaultValue": 5})", false);
  // Unlike the other move effect, being active is not enough to start this one, so the part must
  // not have moved after two steps.
  rt->Step(2, 0.01f);
  EXPECT_EQ(Item().position(), (Vec3{100, 200, 0}));
  rt->Get<MoveEffectHandlerGun>("Item").ShowGunAssembleAnim();
  // The call itself places the part 5 units to the right at once; the 0.3 s slide home follows.
  EXPECT_NEAR(Item().position().x, 105, 0.01f);
  rt->StepSeconds(0.4f, 0.01f);
  EXPECT_NEAR(Item().position().x, 100, 0.01f);
}

TEST_F(UiMotion, ItemEntrancesStartAwayAndEndInPlace) {
  struct Case {
    const char* name;
    std::string fields;
    // `away` must hold from the moment of switching on until the delay is over, `home` once the
    // entrance has finished.
    std::function<void(UiMotion&)> away, home;
  };
  // The fly-in starts at the fixed coordinate -1500, not at an offset from the item's place, which
  // would give -1400 from the left. The fade ends in plain white whatever colour the image was
  // given.
  std::vector<Case> cases = {
      {"grow", R"("Currentanimationtype": 0)",
       [](UiMotion& m) { EXPECT_EQ(m.Item().localScale(), (Vec3{0, 0, 0})); },
       [](UiMotion& m) { EXPECT_NEAR(m.Item().localScale().x, 1, 1e-3f); }},
      {"fly in from the left", R"("Currentanimationtype": 1, "Currentanimationmovedirection": 0)",
       [](UiMotion& m) { EXPECT_EQ(m.Item().position(), (Vec3{-1500, 200, 0})); },
       [](UiMotion& m) { EXPECT_NEAR(m.Item().position().x, 100, 0.5f); }},
      {"fly in from below", R"("Currentanimationtype": 1, "Currentanimationmovedirection": 3)",
       [](UiMotion& m) { EXPECT_EQ(m.Item().position(), (Vec3{100, -1500, 0})); },
       [](UiMotion& m) { EXPECT_NEAR(m.Item().position().y, 200, 0.5f); }},
      {"fade in", R"("Currentanimationtype": 2)",
       [](UiMotion& m) { EXPECT_EQ(m.Picture().color, eng::Color::Clear()); },
       [](UiMotion& m) { EXPECT_EQ(m.Picture().color, eng::Color::White()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Load(R"({"type": "UIitemanimation", "Delayvalue": 0.2, )" + c.fields + "}", true, false);
    Item().SetActive(true);
    c.away(*this);
    // The entrance begins only after 0.1 + 0.2 = 0.3 s, so at 0.25 s the start state must still
    // hold.
    rt->StepSeconds(0.25f, 0.01f);  // the 0.1 s wait and part of the delay
    c.away(*this);
    rt->StepSeconds(0.7f, 0.01f);
    c.home(*this);
  }
}

TEST_F(UiMotion, AnItemSwitchedOffDuringItsWaitNeverAnimatesAndStaysFullSize) {
  Load(R"({"type": "UIitemanimation", "Delayvalue": 0, "Currentanimationtype": 0})", true, false);
  Item().SetActive(true);
  // Even with a delay of 0 the 0.1 s wait remains, so the item is switched off halfway through it.
  rt->StepSeconds(0.05f, 0.01f);
  Item().SetActive(false);
  // Growing starts from scale zero, so the full size here shows that switching off puts the scale
  // back.
  EXPECT_EQ(Item().localScale(), (Vec3{1, 1, 1}));
  Item().SetLocalScale({0.5f, 0.5f, 0.5f});  // anything that would show a late grow
  rt->StepSeconds(1.f, 0.01f);
  EXPECT_EQ(Item().localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(eng::Tween::IsTweening(Item()));
}

TEST_F(UiMotion, FadesRunFromTheirModesStartToTheirAmountKeepingTheColour) {
  struct Case {
    int mode;
    float amount, start, middle;
  };
  // Mode 1 starts at full alpha and mode 0 at none. `middle` is halfway from start to amount: from
  // 1 to 0.5 it is 0.75.
  for (Case c : {Case{1, 0, 1, 0.5f}, Case{0, 0.8f, 0, 0.4f}, Case{0, 1, 0, 0.5f}, Case{1, 0.5f, 1, 0.75f}}) {
    Reset();
    Load(R"({"type": "FadeEffectHandler", "_fademode": )" + std::to_string(c.mode) + R"(, "fadeAmount": )" +
             std::to_string(c.amount) + R"(, "fadeTime": 1, "fadeDelay": 0.5})",
         true, false);
    Item().SetActive(true);
    EXPECT_EQ(Picture().color.a, c.start) << "mode " << c.mode << " to " << c.amount;
    rt->StepSeconds(0.4f, 0.01f);
    EXPECT_EQ(Picture().color.a, c.start) << "in its delay";
    // Now 1 s in, which is 0.5 s of delay and half of the 1 s fade.
    rt->StepSeconds(0.6f, 0.01f);
    EXPECT_NEAR(Picture().color.a, c.middle, 0.02f) << "mode " << c.mode << " to " << c.amount;
    rt->StepSeconds(1.f, 0.01f);
    EXPECT_NEAR(Picture().color.a, c.amount, 1e-4f) << "mode " << c.mode << " to " << c.amount;
    // Only alpha may change, so red and blue must still be the values the image was loaded with.
    EXPECT_NEAR(Picture().color.r, 0.2f, 1e-6f);
    EXPECT_NEAR(Picture().color.b, 0.6f, 1e-6f);
  }
}

}  // namespace
