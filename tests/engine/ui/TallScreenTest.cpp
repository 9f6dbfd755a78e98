// Phones taller than 9:16: the game fills them edge to edge, the level camera keeps its width and
// shows more above and below, backdrops cover the screen and anchored objects keep to its edges.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/ViewSpace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenAnchor.h"

using eng::Screen;

namespace {

struct ScreenSize {
  ScreenSize(int w, int h) { Screen::width = w, Screen::height = h; }
  ~ScreenSize() { Screen::width = Screen::kReferenceWidth, Screen::height = Screen::kReferenceHeight; }
};

TEST(GameView, PortraitTargetsAreFilledWideOnesKeepBarsLeftAndRight) {
  struct Case {
    SDL_Point output;
    SDL_Rect view;
  } cases[] = {
      {{400, 1000}, {0, 0, 400, 1000}},    // a tall phone window: no bars above and below
      {{1080, 2400}, {0, 0, 1080, 2400}},  // a 20:9 phone
      {{1080, 1920}, {0, 0, 1080, 1920}},  // the reference shape itself
      {{1920, 1080}, {656, 0, 608, 1080}}, // landscape: side bars
      {{900, 1000}, {168, 0, 563, 1000}},  // wider than 9:16: side bars
  };
  for (const Case& c : cases) {
    SDL_Rect v = eng::sdl::FitGameView(c.output);
    EXPECT_EQ(v.x, c.view.x) << c.output.x << "x" << c.output.y;
    EXPECT_EQ(v.y, c.view.y) << c.output.x << "x" << c.output.y;
    EXPECT_EQ(v.w, c.view.w) << c.output.x << "x" << c.output.y;
    EXPECT_EQ(v.h, c.view.h) << c.output.x << "x" << c.output.y;
  }
}

TEST(CameraOnATallScreen, KeepsTheReferenceWidthAndShowsMoreAboveAndBelow) {
  eng::Runtime rt;
  rt.LoadSceneJson(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "orthographicSize": 10}]}]})");
  auto& cam = rt.Get<eng::Camera>("Cam");
  {
    ScreenSize phone(1080, 2400);
    EXPECT_FLOAT_EQ(cam.HalfExtents().x, 5.625f);
    EXPECT_FLOAT_EQ(cam.HalfExtents().y, 12.5f);
    // The top of the screen is 12.5 units up, and a point maps back to where it was.
    EXPECT_NEAR(cam.ScreenToWorldPoint({540, 2400, 0}).y, 12.5f, 1e-4f);
    eng::Vec3 s = cam.WorldToScreenPoint({2, -7, 0});
    eng::Vec3 w = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(w.x, 2, 1e-4f);
    EXPECT_NEAR(w.y, -7, 1e-4f);
  }
  {
    ScreenSize reference(1080, 1920);
    EXPECT_FLOAT_EQ(cam.HalfExtents().x, 5.625f);
    EXPECT_FLOAT_EQ(cam.HalfExtents().y, 10.f);
  }
  {
    ScreenSize landscape(1920, 1080);
    EXPECT_NEAR(cam.HalfExtents().x, 10.f * 1920 / 1080, 1e-4f);
    EXPECT_FLOAT_EQ(cam.HalfExtents().y, 10.f);
  }
}

TEST(CanvasOnATallScreen, BackdropsCoverItAndAnchoredObjectsKeepToItsEdges) {
  eng::Runtime rt;
  rt.LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Backdrop", "components": [{"type": "UIRect", "size": [1080, 1920]}]},
    {"name": "Panel", "components": [{"type": "UIRect", "size": [900, 1100]}]},
    {"name": "TopBar", "position": [0, 835], "components": [{"type": "ScreenAnchor", "anchor": [0.5, 1]},
                                                            {"type": "UIRect", "size": [600, 150]}]},
    {"name": "Skip", "position": [260, -830], "components": [{"type": "ScreenAnchor", "anchor": [0.5, 0]},
                                                             {"type": "UIRect", "size": [440, 170]}]}]}]})");
  auto rect = [&](const char* name) { return rt.Get<eng::UIRect>(std::string("Canvas/") + name).CanvasRect(); };
  {
    ScreenSize phone(1080, 2400);  // 240 canvas units more above and below
    rt.Step(1, 0.02f);
    EXPECT_FLOAT_EQ(rect("Backdrop").h, 2400);
    EXPECT_FLOAT_EQ(rect("Backdrop").y, -1200);
    EXPECT_FLOAT_EQ(rect("Panel").h, 1100) << "other boxes keep their size";
    EXPECT_FLOAT_EQ(rect("TopBar").y + 75, 835 + 240);
    EXPECT_FLOAT_EQ(rect("Skip").y + 85, -830 - 240);
    EXPECT_FLOAT_EQ(rect("Skip").x + 220, 260) << "the other axis is left alone";
  }
  rt.Step(1, 0.02f);  // back on the reference screen, everything is where it was placed
  EXPECT_FLOAT_EQ(rect("Backdrop").h, 1920);
  EXPECT_FLOAT_EQ(rect("TopBar").y + 75, 835);
  EXPECT_FLOAT_EQ(rect("Skip").y + 85, -830);
}

}  // namespace
