/*
 * Draws small JSON scenes off-screen and judges them by the pixels that come back. Most tests hand
 * their objects to Show, which loads them, steps the runtime once and draws, then probe the canvas
 * at points that At converts from world units. Two parameterised suites repeat one scene over
 * image fills and drop spacings. The last test builds its runtime and renderer itself, because the
 * order of the two is what it compares.
 */
#include "engine/sdl/SceneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/engine/sdl/SceneFixture.h"
#include "tests/support/CaseName.h"

namespace eng::sdl {
namespace {

using testing::SceneFixture;

class SceneRendererTest : public ::testing::Test, public SceneFixture {};

// The extra text is spliced in raw after the position, so when not empty it must start with a
// comma, as in `, "rotation": 90`.
std::string Sprite(const std::string& name, float x, float y, const std::string& extra) {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(, 0])" + extra + R"(, "components": [{"type": "SpriteRenderer", "sprite": "solid", )" +
         R"("color": [1, 0, 0, 1], "size": [2, 2]}]})";
}

TEST_F(SceneRendererTest, DrawsASpriteAtItsPlaceInItsColour) {
  Show(Camera() + "," + Sprite("Box", 3, -4, ""));
  SDL_Point centre = At(3, -4);
  SDL_Color c = canvas.At(centre.x, centre.y);
  EXPECT_GT(c.r, 240);
  EXPECT_LT(c.g, 15);
  EXPECT_LT(c.b, 15);
  // One unit from its centre is its edge; past that, and at the camera's centre, is background.
  EXPECT_TRUE(canvas.Lit(centre.x + 20, centre.y));
  // Two units are 48 pixels, so the edge is 24 from the centre: 20 falls inside and 30 outside,
  // with room for a softened edge.
  EXPECT_FALSE(canvas.Lit(centre.x + 30, centre.y));
  EXPECT_FALSE(canvas.Lit(centre.x, centre.y - 30));
  EXPECT_FALSE(canvas.Lit(At(0, 0).x, At(0, 0).y));
}

TEST_F(SceneRendererTest, TurnsASpriteWithItsObject) {
  // The bar is 144 x 24 pixels. Left unturned it would light the second probe, 60 pixels to the
  // right, and miss the first, 60 pixels up.
  Show(Camera() + R"(, {"name": "Bar", "rotation": 90, "components": [{"type": "SpriteRenderer",
       "sprite": "solid", "size": [6, 1]}]})");
  // Six units long, now upright.
  EXPECT_TRUE(canvas.Lit(At(0, 2.5f).x, At(0, 2.5f).y));
  EXPECT_FALSE(canvas.Lit(At(2.5f, 0).x, At(2.5f, 0).y));
}

TEST_F(SceneRendererTest, DrawsLaterSortingOrdersOverEarlierOnes) {
  Show(Camera() + "," + Sprite("Red", 0, 0, "") +
       R"(, {"name": "Green", "components": [{"type": "SpriteRenderer", "sprite": "solid",
         "color": [0, 1, 0, 1], "size": [1, 1], "sortingOrder": 2}]})");
  SDL_Color c = canvas.At(At(0, 0).x, At(0, 0).y);
  EXPECT_GT(c.g, 240);
  EXPECT_LT(c.r, 15);
}

TEST_F(SceneRendererTest, KeepsTheGameViewInsideItsBarsOnAWiderTarget) {
  // A 9:16 view centred in the canvas leaves bars of 75 pixels at each side.
  Show(R"({"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [
         {"type": "Camera", "backgroundColor": [0, 0, 1, 1]}]})",
       {75, 60, 120, 213});
  // The view covers x 75 to 194 and y 60 to 272, so these points lie left of it, right of it and
  // above it. The blue background would light them if it spilled over.
  EXPECT_FALSE(canvas.Lit(40, 240));
  EXPECT_FALSE(canvas.Lit(230, 240));
  EXPECT_FALSE(canvas.Lit(135, 30));
  EXPECT_GT(canvas.At(135, 160).b, 240);
}

TEST_F(SceneRendererTest, DrawsInterfaceTextInItsBox) {
  // Four interface units make one pixel here and y points up, so 700 lands 175 pixels above the
  // middle, at row 240 - 175 = 65.
  Show(Camera() + R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
       {"name": "Title", "position": [0, 700], "components": [{"type": "UIRect", "size": [800, 200]},
        {"type": "Text", "text": "Level 1", "fontSize": 120, "outline": true, "outlineWidth": 8,
         "outlineColor": [1, 0, 0, 1]}]}]})");
  // The box is 200 x 50 pixels around (135, 65).
  SDL_Rect box{35, 40, 200, 50};
  EXPECT_GT(canvas.CountLit(box), 400);
  EXPECT_EQ(canvas.CountLit({0, 100, kW, kH - 100}), 0);
  int white = 0, red = 0;
  for (int y = box.y; y < box.y + box.h; ++y)
    for (int x = box.x; x < box.x + box.w; ++x) {
      SDL_Color c = canvas.At(x, y);
      // Pixels blended between the white letters and the red outline pass neither test, so each
      // count holds only clear cases.
      white += c.r > 230 && c.g > 230 && c.b > 230;
      red += c.r > 200 && c.g < 40 && c.b < 40;
    }
  EXPECT_GT(white, 50);
  EXPECT_GT(red, 50);  // the outline
}

struct FillCase {
  const char* method;
  float amount;
  // Whether the middle of each quarter of the image is expected to be lit.
  bool topLeft, topRight, bottomLeft, bottomRight;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of FillCase; without
// it a failure prints the parameter as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.method << " filled " << c.amount; }

// Adds only the parameter interface, since the fixture already derives from Test and TestWithParam
// would bring in a second copy of it.
class InterfaceImageFill : public SceneRendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(InterfaceImageFill, ShowsOnlyItsFilledPart) {
  const FillCase& c = GetParam();
  Show(Camera() + R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
       {"name": "Bar", "components": [{"type": "UIRect", "size": [800, 800]},
        {"type": "Image", "sprite": "solid", "fillMethod": ")" + std::string(c.method) +
       R"(", "fillAmount": )" + std::to_string(c.amount) + "}]}]}");
  // The image covers 200 x 200 pixels around the centre (135, 240); probe each quarter.
  EXPECT_EQ(canvas.Lit(85, 190), c.topLeft);
  EXPECT_EQ(canvas.Lit(185, 190), c.topRight);
  EXPECT_EQ(canvas.Lit(85, 290), c.bottomLeft);
  EXPECT_EQ(canvas.Lit(185, 290), c.bottomRight);
}

// Horizontal fills from the left: half of 200 pixels ends at x 135, between the probes at 85 and
// 185. Radial360 runs clockwise from the top, so 0.25 lights the top right quarter and 0.75 leaves
// out just the top left. None ignores the amount.
INSTANTIATE_TEST_SUITE_P(Methods, InterfaceImageFill,
                         ::testing::Values(FillCase{"Horizontal", 0.5f, true, false, true, false},
                                           FillCase{"Horizontal", 1.f, true, true, true, true},
                                           FillCase{"Radial360", 0.25f, false, true, false, false},
                                           FillCase{"Radial360", 0.75f, false, true, true, true},
                                           FillCase{"None", 0.1f, true, true, true, true}),
                         [](const auto& info) {
                           // Test names allow no decimal point, so 0.25 becomes
                           // "Radial360At25Percent".
                           return std::string(info.param.method) + "At" +
                                  std::to_string(int(std::lround(info.param.amount * 100))) + "Percent";
                         });

struct DropsCase {
  // World units between the centres of neighbouring drops.
  float spacing;
  bool oneBody;
};

void PrintTo(const DropsCase& c, std::ostream* os) { *os << "drops " << c.spacing << " apart"; }

class SceneLiquidDrops : public SceneRendererTest, public ::testing::WithParamInterface<DropsCase> {};

// With a radius of 0.6, drops 0.9 apart overlap, while at 3.5 a gap of 2.3 units, about 55 pixels,
// parts them.
TEST_P(SceneLiquidDrops, CloseDropsMergeIntoOneBody) {
  float s = GetParam().spacing;
  std::string drops;
  for (int i = -1; i <= 1; ++i)
    drops += R"(, {"name": "Drop)" + std::to_string(i + 1) + R"(", "tag": "Lava", "position": [)" +
             std::to_string(float(i) * s) + R"(, 0, 0], "components": [{"type": "LiquidDrop", "radius": 0.6}]})";
  // The layer joins the camera's own component list, hence the leading comma, and its tag must
  // match the one the drops carry.
  Show(Camera(R"(, {"type": "LiquidLayer", "tags": ["Lava"], "style": "Lava"})") + drops);
  SDL_Point left = At(-s, 0), middle = At(0, 0), right = At(s, 0);
  // Connected also returns false when an end is unlit, so without these checks the spaced-out case
  // would pass on an empty canvas.
  ASSERT_TRUE(canvas.Lit(left.x, left.y));
  ASSERT_TRUE(canvas.Lit(right.x, right.y));
  EXPECT_EQ(Connected(left, right), GetParam().oneBody);
  EXPECT_EQ(Connected(left, middle), GetParam().oneBody);
  // Lava is orange to red.
  SDL_Color c = canvas.At(middle.x, middle.y);
  EXPECT_GT(c.r, c.b + 100);
}

INSTANTIATE_TEST_SUITE_P(Spacing, SceneLiquidDrops, ::testing::Values(DropsCase{0.9f, true}, DropsCase{3.5f, false}),
                         [](const auto& info) { return "Apart" + ::test::CaseNumber(info.param.spacing); });

TEST_F(SceneRendererTest, DropsWithoutALiquidLayerOnTheCameraAreNotDrawn) {
  Show(Camera() + R"(, {"name": "Drop", "tag": "Lava", "components": [{"type": "LiquidDrop", "radius": 1}]})");
  EXPECT_EQ(canvas.CountLit({0, 0, kW, kH}), 0);
}

TEST_F(SceneRendererTest, PressedButtonDrawsSmaller) {
  Show(Camera() + R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
       {"name": "Go", "components": [{"type": "UIRect", "size": [800, 400]},
        {"type": "Image", "sprite": "solid"}, {"type": "Button", "pressedScale": 0.5}]}]})");
  int released = canvas.CountLit({0, 0, kW, kH});
  // The press lands on the button at the canvas centre; the step after it lets the world act on
  // the input before the redraw.
  rt->world().Get<Input>()->FeedPointerDown({kW / 2.f, kH / 2.f});
  rt->Step(1);
  // Pixels left from the larger, released button must not count towards the pressed one.
  canvas.Clear({0, 0, 0, 255});
  Redraw();
  int pressed = canvas.CountLit({0, 0, kW, kH});
  // Half the scale on both axes is a quarter of the area: 200 x 100 pixels become 100 x 50, or
  // 5000 of 20000.
  EXPECT_NEAR(float(pressed) / float(released), 0.25f, 0.03f);
}

}  // namespace

// A backdrop made for the whole reference screen is started on the painter's worker while the
// scene that names it loads, and the first frame drawn from it is the frame a painter that saw
// nothing beforehand draws.
TEST_F(SceneRendererTest, MakesAScreenSizedBackdropWhileItsSceneLoadsAndDrawsItAlike) {
  content.Write("pictures/backdrop.svg",
                R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" viewBox="0 0 1080 1920">)svg"
                R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1920" gradientUnits="userSpaceOnUse">)svg"
                R"svg(<stop offset="0" stop-color="#2e2770"/><stop offset="1" stop-color="#d0c020"/></linearGradient></defs>)svg"
                R"svg(<rect x="0" y="0" width="1080" height="1920" fill="url(#g)"/>)svg"
                R"svg(<circle cx="300" cy="500" r="40" fill="#ffffff"/></svg>)svg");
  // At 24 pixels per unit, 11.25 x 20 units are 270 x 480 pixels, so the backdrop fills the canvas
  // exactly.
  const std::string scene = R"({"objects": [)" + Camera() +
                            R"(, {"name": "Back", "components": [{"type": "SpriteRenderer", "sprite": "backdrop",
                                 "size": [11.25, 20]}]}]})";
  // Renders the same scene with the renderer made before or after loading. The renderer is local,
  // so the second call starts with a new painter.
  auto frame = [&](bool rendererBeforeLoad) {
    std::unique_ptr<SceneRenderer> renderer;
    if (rendererBeforeLoad) renderer = std::make_unique<SceneRenderer>(canvas.Renderer());
    // Assigning straight away would construct the new runtime while the old one is still alive.
    rt.reset();
    rt = std::make_unique<Runtime>(RuntimeOptions{content.Path("")});
    rt->LoadSceneJson(scene);
    if (rendererBeforeLoad) {
      // The worker has to be done before the bytes are read, or the count could still be zero.
      // Nothing has been drawn yet, so whatever is there came from loading.
      renderer->painter().FinishRasterising();
      EXPECT_GT(renderer->painter().PictureBytes(), 0u) << "nothing was made while the scene loaded";
    } else {
      renderer = std::make_unique<SceneRenderer>(canvas.Renderer());
    }
    rt->Step(1);
    renderer->Draw(rt->world(), {0, 0, kW, kH});
    std::vector<SDL_Color> pixels;
    // Row by row, so pixel (x, y) sits at index y * kW + x, which the probe at the end relies on.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
  };
  std::vector<SDL_Color> made = frame(true), fresh = frame(false);
  ASSERT_EQ(made.size(), fresh.size());
  int differ = 0;
  for (std::size_t i = 0; i < made.size(); ++i)
    differ += made[i].r != fresh[i].r || made[i].g != fresh[i].g || made[i].b != fresh[i].b;
  EXPECT_EQ(differ, 0);
  // Dark at the top of the gradient.
  SDL_Color top = made[std::size_t(2) * kW + kW / 2];
  // Red runs from 46 at the top to 208 at the bottom, so an upside-down backdrop would fail here
  // even if both frames agreed.
  EXPECT_LT(top.r, 80);
}

}  // namespace eng::sdl
