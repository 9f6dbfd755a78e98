/*
 * Checks the mapping between canvas units, counted from the centre, and pixels, counted from a
 * corner. Each row of a table is tried in both directions on a portrait or a wide screen. A
 * separate test checks the scale and viewport behind those figures.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasSpace.h"
#include "tests/support/CaseName.h"

using eng::Vec2;

namespace {

struct Case {
  const char* what;
  Vec2 screen;
  Vec2 canvas;
  Vec2 pixel;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class CanvasToScreen : public ::testing::TestWithParam<Case> {};

// On the portrait screen (200, -400) becomes (270 + 100, 480 - 200) = (370, 280). Points in a side
// bar are mapped too, not clamped to the canvas.
TEST_P(CanvasToScreen, MapsBothWays) {
  const Case& c = GetParam();
  Vec2 p = eng::CanvasToScreen(c.canvas, c.screen);
  EXPECT_NEAR(p.x, c.pixel.x, 1e-3) << c.what;
  EXPECT_NEAR(p.y, c.pixel.y, 1e-3) << c.what;
  // Starts from the expected pixel, not from p, so errors in the two directions cannot cancel out.
  Vec2 back = eng::ScreenToCanvas(c.pixel, c.screen);
  EXPECT_NEAR(back.x, c.canvas.x, 1e-3) << c.what;
  EXPECT_NEAR(back.y, c.canvas.y, 1e-3) << c.what;
}

// Portrait 540 x 960 is the canvas at half size. 1280 x 960 is too wide: the canvas keeps its
// shape at half size in the middle, with bars of 370 pixels left and right.
INSTANTIATE_TEST_SUITE_P(
    TwoScreens, CanvasToScreen,
    ::testing::Values(Case{"portrait centre", {540, 960}, {0, 0}, {270, 480}},
                      Case{"portrait top right", {540, 960}, {540, 960}, {540, 960}},
                      Case{"portrait bottom left", {540, 960}, {-540, -960}, {0, 0}},
                      Case{"portrait button", {540, 960}, {200, -400}, {370, 280}},
                      Case{"wide centre", {1280, 960}, {0, 0}, {640, 480}},
                      Case{"wide left edge", {1280, 960}, {-540, 960}, {370, 960}},
                      Case{"wide right edge", {1280, 960}, {540, -960}, {910, 0}},
                      Case{"wide, in the left bar", {1280, 960}, {-740, 0}, {270, 480}}),
    [](const auto& info) { return test::CaseName(info.param.what); });

TEST(CanvasViewport, FillsATallScreenAndPillarboxesAWideOne) {
  eng::ScreenRect portrait = eng::CanvasViewport({540, 960});
  EXPECT_FLOAT_EQ(eng::CanvasScale({540, 960}), 0.5f);
  EXPECT_FLOAT_EQ(portrait.x, 0);
  EXPECT_FLOAT_EQ(portrait.w, 540);
  eng::ScreenRect wide = eng::CanvasViewport({1280, 960});
  EXPECT_FLOAT_EQ(eng::CanvasScale({1280, 960}), 0.5f);
  // The canvas is 1080 * 0.5 = 540 wide, which leaves (1280 - 540) / 2 = 370 on each side.
  EXPECT_FLOAT_EQ(wide.x, 370);
  EXPECT_FLOAT_EQ(wide.y, 0);
  EXPECT_FLOAT_EQ(wide.w, 540);
  EXPECT_FLOAT_EQ(wide.h, 960);
}

}  // namespace
