/*
 * Draws drops of liquid and reads the result back, as canvas pixels through Draw or as density
 * cells through Build. Pixel cases check that near drops merge, far ones stay apart, and the lava,
 * acid and water styles differ in rim, glow and transparency. Cell cases check that a pass used
 * again forgets the drops of the build before. FloodFill and InTriangle serve the merging case,
 * which needs to know that a blob is connected and has no hole.
 */
#include "engine/sdl/LiquidPass.h"

#include <gtest/gtest.h>

#include <queue>
#include <vector>

#include "tests/engine/sdl/Canvas.h"

namespace eng::sdl {
namespace {

using testing::Canvas;

// The pixels reachable from `start` through lit pixels.
std::vector<bool> FloodFill(Canvas& canvas, SDL_Point start) {
  // Breadth-first search over the four direct neighbours, so pixels touching only at a corner do
  // not connect. An unlit start gives an empty result.
  std::vector<bool> seen(std::size_t(canvas.W()) * canvas.H(), false);
  std::queue<SDL_Point> todo;
  if (canvas.Lit(start.x, start.y)) todo.push(start), seen[start.y * canvas.W() + start.x] = true;
  while (!todo.empty()) {
    SDL_Point p = todo.front();
    todo.pop();
    for (SDL_Point d : {SDL_Point{1, 0}, SDL_Point{-1, 0}, SDL_Point{0, 1}, SDL_Point{0, -1}}) {
      SDL_Point q{p.x + d.x, p.y + d.y};
      if (q.x < 0 || q.y < 0 || q.x >= canvas.W() || q.y >= canvas.H()) continue;
      std::size_t i = std::size_t(q.y) * canvas.W() + q.x;
      if (seen[i] || !canvas.Lit(q.x, q.y)) continue;
      // Marked when queued, not when taken out, so a pixel reached from two sides enters the queue
      // once.
      seen[i] = true;
      todo.push(q);
    }
  }
  return seen;
}

// Each side value is a cross product whose sign tells on which side of an edge p lies. Three equal
// signs mean inside; both signs are accepted so the drops may be listed in either turning
// direction, and zero counts as inside.
bool InTriangle(SDL_Point p, const LiquidDrop (&d)[3]) {
  auto side = [&](const LiquidDrop& a, const LiquidDrop& b) {
    return (b.center.x - a.center.x) * (p.y - a.center.y) - (b.center.y - a.center.y) * (p.x - a.center.x);
  };
  float s0 = side(d[0], d[1]), s1 = side(d[1], d[2]), s2 = side(d[2], d[0]);
  return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

struct StyleCase {
  const char* name;
  LiquidStyle (*style)();
};

// GoogleTest finds this by its name and prints the case's name instead of raw bytes.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class LiquidStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(LiquidStyles, CloseDropsFlowIntoOneBlobWithoutHoles) {
  Canvas canvas{256, 256};
  LiquidPass pass;
  // The upper centres are 36 px apart and their radii add up to 32, so plain circles would leave a
  // 4 px gap. The third drop leaves nearly 5 px to either. Only liquid flowing between them can
  // join the three.
  const LiquidDrop drops[3] = {{{100, 100}, 16}, {{136, 100}, 16}, {{118, 132}, 16}};
  pass.Draw(canvas.Renderer(), drops, GetParam().style());

  std::vector<bool> blob = FloodFill(canvas, {100, 100});
  auto reached = [&](float x, float y) { return bool(blob[std::size_t(y) * canvas.W() + std::size_t(x)]); };
  EXPECT_TRUE(reached(136, 100));
  EXPECT_TRUE(reached(118, 132));
  for (int y = 90; y < 140; ++y)
    for (int x = 90; x < 146; ++x)
      if (InTriangle({x, y}, drops)) {
        // Being lit is not enough: the pixel must also be connected to the first drop.
        ASSERT_TRUE(reached(x, y)) << x << "," << y;
      }
  // A blob, not a box: the liquid ends near the drops.
  EXPECT_FALSE(canvas.Lit(90, 160));
  // The first drop's circle ends at x = 84, so this is 24 px outside it.
  EXPECT_FALSE(canvas.Lit(60, 100));
  EXPECT_EQ(canvas.CountLit({0, 0, 256, 60}) + canvas.CountLit({0, 180, 256, 76}), 0);
}

INSTANTIATE_TEST_SUITE_P(LiquidPass, LiquidStyles,
                         ::testing::Values(StyleCase{"Lava", LavaStyle}, StyleCase{"Acid", AcidStyle},
                                           StyleCase{"Water", WaterStyle}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LiquidPass, DistantDropsStaySeparate) {
  Canvas canvas{256, 128};
  LiquidPass pass;
  // Centres 80 px apart with radii of 12 leave 56 px between the circles, too far to join.
  const LiquidDrop drops[] = {{{60, 64}, 12}, {{140, 64}, 12}};
  pass.Draw(canvas.Renderer(), drops, AcidStyle());
  std::vector<bool> blob = FloodFill(canvas, {60, 64});
  EXPECT_TRUE(canvas.Lit(140, 64));
  EXPECT_FALSE(blob[64 * canvas.W() + 140]);
  EXPECT_FALSE(canvas.Lit(100, 64));
}

TEST(LiquidPass, LoneDropShowsAtItsRadius) {
  Canvas canvas{128, 128};
  LiquidPass pass;
  const LiquidDrop drop[] = {{{64, 64}, 20}};
  pass.Draw(canvas.Renderer(), drop, AcidStyle());
  // Radius 20 is checked loosely: 16 px out must be lit and 25 px out dark, which leaves room for
  // a soft edge.
  EXPECT_TRUE(canvas.Lit(64 + 16, 64));
  EXPECT_TRUE(canvas.Lit(64, 64 - 16));
  EXPECT_FALSE(canvas.Lit(64 + 25, 64));
  EXPECT_FALSE(canvas.Lit(64, 64 + 25));
}

TEST(LiquidPass, LavaHasABrightRimAndAFaintGlowThatAcidLacks) {
  Canvas lava{128, 128}, acid{128, 128};
  LiquidPass pass;
  const LiquidDrop drop[] = {{{64, 64}, 24}};
  pass.Draw(lava.Renderer(), drop, LavaStyle());
  pass.Draw(acid.Renderer(), drop, AcidStyle());
  // For a radius of 24, 20 px out lies just inside the edge, and 32 px out is 8 px beyond it,
  // where only a glow can show.
  SDL_Color middle = lava.At(64, 64), rim = lava.At(64 + 20, 64), halo = lava.At(64 + 32, 64);
  EXPECT_GT(rim.g, middle.g + 40);
  EXPECT_GT(middle.r, 200);
  EXPECT_GT(halo.r, 10);
  EXPECT_LT(halo.r, 140);
  SDL_Color acidHalo = acid.At(64 + 32, 64);
  EXPECT_LT(acidHalo.r + acidHalo.g + acidHalo.b, 6);
}

TEST(LiquidPass, WaterShowsWhatIsBehindItAndLavaHidesIt) {
  Canvas water{128, 128}, lava{128, 128};
  water.Clear({220, 0, 0, 255});
  lava.Clear({0, 0, 220, 255});
  LiquidPass pass;
  const LiquidDrop drop[] = {{{64, 64}, 24}};
  pass.Draw(water.Renderer(), drop, WaterStyle());
  pass.Draw(lava.Renderer(), drop, LavaStyle());
  SDL_Color seen = water.At(64, 64);
  // The background has red but no blue, so red here shows through the water and blue comes from
  // the water itself.
  EXPECT_GT(seen.r, 50);
  EXPECT_GT(seen.b, 100);
  EXPECT_LT(lava.At(64, 64).b, 30);
}

TEST(LiquidPass, WorksOnlyOnTheCellsNearItsDropsAndClearsThemForTheNextFrame) {
  // With 4 px cells, the drop at (200, 300) falls in cell (50, 75) and the later one at (900,
  // 1500) in cell (225, 375). The screen is 270 cells wide, so a region of at most 20 shows the
  // work stays near the drop.
  LiquidPass pass(4);
  const SDL_Point screen{1080, 1920};
  const LiquidDrop first[] = {{{200, 300}, 10}};
  pass.Build(first, LavaStyle(), screen);
  SDL_Rect region = pass.Region();
  EXPECT_LE(region.w, 20);
  EXPECT_LE(region.h, 20);
  EXPECT_GT(pass.Density(50, 75), 0.9f);

  const LiquidDrop second[] = {{{900, 1500}, 10}};
  pass.Build(second, LavaStyle(), screen);
  // The same pass is built again, so density left in the old cell would show as a ghost of the
  // earlier drop.
  EXPECT_EQ(pass.Density(50, 75), 0.f);
  EXPECT_GT(pass.Density(225, 375), 0.9f);
  EXPECT_LE(pass.Region().w, 20);

  // A build without drops must still clear the cells of the one before.
  pass.Build({}, LavaStyle(), screen);
  EXPECT_EQ(pass.Density(225, 375), 0.f);
  EXPECT_EQ(pass.Region().w, 0);
}

TEST(LiquidPass, DropsPartlyOffScreenOrMalformedAreClippedOrSkipped) {
  Canvas canvas{64, 64};
  LiquidPass pass;
  // The first two have centres off the canvas but reach onto it: (1, 1) is about 8.5 px from the
  // first, within its radius of 12. The rest have a zero or negative radius, a NaN or a huge
  // coordinate, and must neither draw nor upset the others.
  const LiquidDrop drops[] = {{{-5, -5}, 12}, {{70, 30}, 12}, {{30, 30}, 0}, {{30, 30}, -4},
                              {{NAN, 10}, 5}, {{1e9f, 1e9f}, 5}};
  pass.Draw(canvas.Renderer(), drops, LavaStyle());
  EXPECT_TRUE(canvas.Lit(1, 1));
  EXPECT_TRUE(canvas.Lit(62, 30));
  EXPECT_FALSE(canvas.Lit(30, 30));
}



// The surface reads as a surface: a lighter rim along the top of the body, a darker outline
// along its sides and bottom, and the deep colour inside.
TEST(LiquidPass, TopSurfaceHasALightRimTheOtherEdgesADarkerOutline) {
  struct Case {
    const char* name;
    LiquidStyle (*style)();
  } cases[] = {{"lava", LavaStyle}, {"acid", AcidStyle}, {"water", WaterStyle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas{128, 128};
    LiquidPass pass;
    const LiquidDrop drop[] = {{{64, 64}, 28}};
    pass.Draw(canvas.Renderer(), drop, c.style());
    auto bright = [&](int x, int y) {
      SDL_Color k = canvas.At(x, y);
      return k.r + k.g + k.b;
    };
    // Canvas rows grow downwards, so minus 24 is near the top of a drop of radius 28 and plus 24
    // near its bottom.
    EXPECT_GT(bright(64, 64 - 24), bright(64, 64) + 60) << "rim on top";
    EXPECT_GT(bright(64, 64 - 24), bright(64, 64 + 24) + 60) << "outline below";
  }
}

// A lone leftover drop added with less weight shows smaller than a drop of the same size.
TEST(LiquidPass, ALeftoverWithLessWeightShowsSmaller) {
  Canvas full{128, 128}, leftover{128, 128};
  LiquidPass pass;
  const LiquidDrop one[] = {{{64, 64}, 20}};
  const LiquidDrop faded[] = {{{64, 64}, 20, 0.66f}};
  pass.Draw(full.Renderer(), one, AcidStyle());
  pass.Draw(leftover.Renderer(), faded, AcidStyle());
  int a = full.CountLit({0, 0, 128, 128}), b = leftover.CountLit({0, 0, 128, 128});
  EXPECT_GT(b, 0);
  // Area goes with the square of the radius, so under 60 percent of the pixels means a radius
  // below about 0.77 of the full drop's.
  EXPECT_LT(b, a * 6 / 10);
}

}  // namespace
}  // namespace eng::sdl
