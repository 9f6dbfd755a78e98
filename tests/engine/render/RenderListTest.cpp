/*
 * Builds scenes from JSON text and checks what gets drawn, in which order and at what size. The
 * RenderListTest cases share one scene, loaded anew for each test, and compare the object names
 * that Drawn reads from the camera's render list. The other tests load their own scenes for sprite
 * sizes, line points, liquid layers, and the order of cameras with their effects. Several change
 * the world after loading and ask again, so the answers must follow the present state and not the
 * state at load time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Liquid.h"
#include "engine/render/RenderList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"

using eng::Runtime;
using Names = std::vector<std::string>;

namespace {

// Lists names in drawing order, first drawn first. The list is asked for anew on each call, and
// the scene must hold a camera object called "Cam".
Names Drawn(Runtime& rt) {
  Names out;
  for (eng::Renderer* r : eng::RenderList(rt.Get<eng::Camera>("Cam"))) out.push_back(r->object().name);
  return out;
}

class RenderListTest : public ::testing::Test {
 protected:
  // The mask -33 has every bit set but bit 5, which is how Layer5 drops out. The view reaches 10
  // units up and down from the origin, so FarAway at x 40 lies well to the side of it.
  void SetUp() override {
    // A camera 20 units tall (size 10) at the origin, drawing every layer but 5.
    rt.LoadSceneJson(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -20], "components": [{"type": "Camera", "cullingMask": -33}]},
      {"name": "Front", "position": [0, 0, -1], "components": [{"type": "SpriteRenderer"}]},
      {"name": "Back", "position": [0, 0, 2], "components": [{"type": "SpriteRenderer"}]},
      {"name": "Top", "components": [{"type": "SpriteRenderer", "sortingOrder": 5}]},
      {"name": "Under", "components": [{"type": "MeshRenderer", "sortingOrder": -1}]},
      {"name": "Twin", "components": [{"type": "SpriteRenderer"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "SpriteRenderer"}]},
      {"name": "Off", "components": [{"type": "SpriteRenderer", "enabled": false}]},
      {"name": "Layer5", "layer": 5, "components": [{"type": "SpriteRenderer"}]},
      {"name": "FarAway", "position": [40, 0, 0], "components": [{"type": "SpriteRenderer"}]}]})");
  }
  Runtime rt;
};

TEST_F(RenderListTest, SortsByOrderThenFarthestFirstAndLeavesOutWhatTheCameraCannotSee) {
  // The sorting order decides first: Under has -1 and Top has 5. The three between share order 0
  // and go by distance from the camera at z -20: Back is 22 away, Twin 20 and Front 19. Hidden is
  // inactive, Off is disabled, Layer5 is masked out and FarAway is out of view.
  EXPECT_EQ(Drawn(rt), (Names{"Under", "Back", "Twin", "Front", "Top"}));
}

TEST_F(RenderListTest, FollowsEnablingWithoutWalkingTheScene) {
  rt.Get<eng::SpriteRenderer>("Twin").SetEnabled(false);
  // Hidden has to be switched on before Off: both end up with order 0 and z 0, so swapping these
  // two lines would swap their names in the expected list.
  rt.Get("Hidden").SetActive(true);
  rt.Get<eng::SpriteRenderer>("Off").SetEnabled(true);
  rt.Get("Top").SetActive(false);
  // Equal order and depth: in the order they were enabled.
  EXPECT_EQ(Drawn(rt), (Names{"Under", "Back", "Hidden", "Off", "Front"}));
  rt.world().Destroy(&rt.Get("Back"));
  // The list is read only after this step, so the test does not say whether Back is already gone
  // right after Destroy.
  rt.Step();
  EXPECT_EQ(Drawn(rt), (Names{"Under", "Hidden", "Off", "Front"}));
}

// A 0 in size means that side is worked out from the picture. A width of 5 gives a height of 5 *
// 48 / 400 = 0.6, and a height of 2 gives a width of about 16.67. With no size the height is 1,
// and with both sides given the picture's shape is ignored.
TEST(SpriteRenderer, SizeFollowsThePictureShapeUnlessGiven) {
  Runtime rt;
  // The pin bar picture is 400 x 48.
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Default", "components": [{"type": "SpriteRenderer", "sprite": "pieces/pin_bar"}]},
    {"name": "Wide", "components": [{"type": "SpriteRenderer", "sprite": "pieces/pin_bar", "size": [5, 0]}]},
    {"name": "Tall", "components": [{"type": "SpriteRenderer", "sprite": "pieces/pin_bar", "size": [0, 2]}]},
    {"name": "Both", "components": [{"type": "SpriteRenderer", "sprite": "pieces/pin_bar", "size": [3, 3]}]}]})");
  auto size = [&](const char* name) { return rt.Get<eng::SpriteRenderer>(name).DrawSize(); };
  EXPECT_FLOAT_EQ(size("Default").y, 1);
  EXPECT_FLOAT_EQ(size("Default").x, 400.f / 48.f);
  EXPECT_FLOAT_EQ(size("Wide").y, 5 * 48.f / 400.f);
  EXPECT_FLOAT_EQ(size("Tall").x, 2 * 400.f / 48.f);
  EXPECT_EQ(size("Both"), (eng::Vec2{3, 3}));
}

TEST(SpriteRenderer, AMissingPictureFailsTheLoadNamingIt) {
  Runtime rt;
  try {
    rt.LoadSceneJson(R"({"objects": [{"name": "Pin",
      "components": [{"type": "SpriteRenderer", "sprite": "pieces/pin_barr"}]}]})");
    FAIL() << "loaded";
  } catch (const eng::LoadError& e) {
    std::string m = e.what();
    // The message has to lead to the exact field: object, component, key and the misspelt name.
    EXPECT_NE(m.find("Pin: SpriteRenderer: sprite: no picture \"pieces/pin_barr\""), std::string::npos) << m;
  }
}

TEST(LineRenderer, LocalPointsFollowTheObject) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": [{"name": "Beam", "position": [2, 1], "rotation": 90,
    "components": [{"type": "LineRenderer", "useWorldSpace": false, "points": [[0, 0], [3, 0]]}]}]})");
  auto& line = rt.Get<eng::LineRenderer>("Beam");
  std::vector<eng::Vec3> w = line.WorldPoints();
  ASSERT_EQ(w.size(), 2u);
  // Turning (3, 0) by 90 degrees gives (0, 3), and adding the position (2, 1) gives (2, 4). The
  // comparison allows a small error because the turn is computed in floating point.
  EXPECT_NEAR(w[1].x, 2, 1e-5);
  EXPECT_NEAR(w[1].y, 4, 1e-5);
  // The count has to grow from 2 to 3 first, since setting a point does not add one: index 2 would
  // otherwise be out of range and ignored like index 7 below.
  line.SetPositionCount(3);
  line.SetPosition(2, {1, 1, 0});
  line.SetPosition(7, {9, 9, 9});  // out of range: ignored
  EXPECT_EQ(line.positionCount(), 3);
  EXPECT_EQ(line.GetPosition(2), (eng::Vec3{1, 1, 0}));
}

TEST(LiquidLayer, GathersTheDropsOfItsTagsAndTakesItsStyleFromTheLiquidMaterial) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Cam", "components": [{"type": "LiquidLayer", "tags": ["Lava"], "style": "Water",
                                    "mesh": {"ref": "Cam/Mesh"}}],
     "children": [{"name": "Mesh", "components": [{"type": "MeshRenderer"}]}]},
    {"name": "L1", "tag": "Lava", "components": [{"type": "LiquidDrop", "radius": 0.2}]},
    {"name": "L2", "tag": "Lava", "components": [{"type": "LiquidDrop"}]},
    {"name": "Spent", "tag": "Lava", "active": false, "components": [{"type": "LiquidDrop"}]},
    {"name": "W", "tag": "water", "components": [{"type": "LiquidDrop"}]}]})");
  auto& layer = rt.Get<eng::LiquidLayer>("Cam");
  Names drops;
  for (const eng::LiquidDrop* d : layer.Drops()) drops.push_back(d->object().name);
  // Spent has the right tag but is inactive, and W is active but has another tag, so neither
  // counts.
  EXPECT_EQ(drops, (Names{"L1", "L2"}));
  EXPECT_EQ(layer.CurrentStyle(), eng::LiquidStyle::Water);  // the mesh has no liquid material yet
  auto& mesh = rt.Get<eng::MeshRenderer>("Cam/Mesh");
  // The layer's own style is Water, but a liquid material on the mesh it refers to wins over it.
  // The change shows at once, without loading the scene again.
  mesh.SetSharedMaterial(eng::Materials::Of(rt.world()).Get("acid"));
  EXPECT_EQ(layer.CurrentStyle(), eng::LiquidStyle::Acid);
}

}  // namespace

namespace {

TEST(CameraOrder, CamerasDrawByDepthWithTheirEnabledEffects) {
  Runtime rt;
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Level", "components": [{"type": "Camera", "depth": 0},
                                     {"type": "BlurEffect", "iterations": 2, "enabled": false}]},
    {"name": "Water", "components": [{"type": "Camera", "depth": -1}]},
    {"name": "Off", "components": [{"type": "Camera", "enabled": false}]}]})");
  Names order;
  for (eng::Camera* c : eng::CameraOrder(rt.world())) order.push_back(c->object().name);
  // Water comes first with depth -1 although it stands second in the scene, and the disabled
  // camera is left out.
  EXPECT_EQ(order, (Names{"Water", "Level"}));
  auto& level = rt.Get<eng::Camera>("Level");
  EXPECT_TRUE(eng::ImageEffects(level).empty());
  rt.Get<eng::BlurEffect>("Level").SetEnabled(true);
  // Stops the test if the list is not exactly one long, since the next line reads its first
  // element. The cast there is unchecked and holds because the blur is the only effect in the
  // scene.
  ASSERT_EQ(eng::ImageEffects(level).size(), 1u);
  EXPECT_EQ(static_cast<eng::BlurEffect*>(eng::ImageEffects(level)[0])->iterations, 2);
}

}  // namespace
