/*
 * Draws pictures, shapes, raw frames and text on small canvases and reads the pixels back, so
 * sizes, tints and clipping are judged by what shows. Picture files are written to a temporary
 * folder for each case, as SVG text or as PNGs saved from a surface. A second group watches the
 * caches through byte counts, text counts and texture pointers. There the order of calls matters:
 * BeginGathering, the frame's draws, RasteriseGathered, then the same draws for real; and
 * BeginFrame marks where one frame ends and the next starts.
 */
#include "engine/sdl/Painter.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/engine/sdl/Canvas.h"

namespace eng::sdl {
namespace {

using testing::Canvas;
using testing::TempDir;

// White in the top-left quarter, transparent elsewhere: shows position, flips and turns.
constexpr const char* kQuarterSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<rect x="0" y="0" width="8" height="8" fill="#ffffff"/></svg>)";
// White all over, so a tint shows as exactly its own colour.
constexpr const char* kWhiteSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<rect x="0" y="0" width="16" height="16" fill="#ffffff"/></svg>)";

// Compares colours with some slack per channel, since filtering and blending round differently.
// Alpha is left out.
bool Near(SDL_Color c, SDL_Color want, int tolerance = 12) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

// A static inside a function, because CountLog is a plain callback that cannot capture a test's
// locals. It outlives a single case, so a user has to clear it first.
std::map<std::string, int>& LoggedLines() {
  static std::map<std::string, int> lines;
  return lines;
}

// Has the signature SDL asks of a log output function. Equal messages share an entry, so a
// repeated report raises its count instead of adding a line.
void CountLog(void*, int, SDL_LogPriority, const char* message) { ++LoggedLines()[message]; }

class PainterTest : public ::testing::Test {
 protected:
  Canvas canvas{100, 100};
  // Built from the canvas's renderer, so it has to stay declared after the canvas.
  Painter painter{canvas.Renderer()};
  TempDir dir;
};

// One placement and the one quarter that must end up white; the other three must stay dark.
struct PictureCase {
  const char* name;
  float rotation;
  bool flipX, flipY;
  SDL_Point litQuarter;  // centre of the quarter of the 40 px picture that shows white
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PicturePlacement : public PainterTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PicturePlacement, SvgPictureLandsWhereAskedInItsTint) {
  const PictureCase& c = GetParam();
  std::string path = dir.Write("quarter.svg", kQuarterSvg);
  painter.DrawPicture(path, {50, 50}, {40, 40}, c.rotation, {255, 60, 0, 255}, c.flipX, c.flipY);
  // A 40 px picture centred on (50, 50) covers 30 to 70, so 40 and 60 are the middles of its
  // quarters, well away from edges softened by filtering.
  for (SDL_Point q : {SDL_Point{40, 40}, SDL_Point{60, 40}, SDL_Point{40, 60}, SDL_Point{60, 60}}) {
    bool expected = q.x == c.litQuarter.x && q.y == c.litQuarter.y;
    EXPECT_EQ(Near(canvas.At(q.x, q.y), {255, 60, 0, 255}), expected) << "quarter " << q.x << "," << q.y;
    if (!expected) {
      EXPECT_FALSE(canvas.Lit(q.x, q.y)) << "quarter " << q.x << "," << q.y;
    }
  }
  // Nothing may land outside the picture, with 2 px left on each side for soft edges.
  EXPECT_EQ(canvas.CountLit({0, 0, 100, 28}) + canvas.CountLit({0, 72, 100, 28}), 0);
  EXPECT_EQ(canvas.CountLit({0, 0, 28, 100}) + canvas.CountLit({72, 0, 28, 100}), 0);
}

// The source is white at its top left. A flip moves that to the top right or bottom left, a
// quarter turn clockwise to the top right, a half turn to the bottom right.
INSTANTIATE_TEST_SUITE_P(Painter, PicturePlacement,
                         ::testing::Values(PictureCase{"Plain", 0, false, false, {40, 40}},
                                           PictureCase{"FlipX", 0, true, false, {60, 40}},
                                           PictureCase{"FlipY", 0, false, true, {40, 60}},
                                           PictureCase{"QuarterTurnClockwise", 90, false, false, {60, 40}},
                                           PictureCase{"HalfTurn", 180, false, false, {60, 60}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same picture a hundred times larger (ten times past the largest single draw), still centred
// on the target: the target shows the middle of it, so each quarter of the target shows the
// quarter of the picture it did above. Only a band along the middle lines is left unchecked,
// where filtering softens the edge of a picture this far enlarged.
TEST_P(PicturePlacement, PictureFarLargerThanTheTargetShowsTheSameQuarters) {
  const PictureCase& c = GetParam();
  std::string path = dir.Write("quarter.svg", kQuarterSvg);
  painter.DrawPicture(path, {50, 50}, {4000, 4000}, c.rotation, {255, 60, 0, 255}, c.flipX, c.flipY);
  // The points only name the quarters here; the checks below use larger areas.
  for (SDL_Point q : {SDL_Point{40, 40}, SDL_Point{60, 40}, SDL_Point{40, 60}, SDL_Point{60, 60}}) {
    bool expected = q.x == c.litQuarter.x && q.y == c.litQuarter.y;
    // The areas cover 0 to 37 and 62 to 99, which leaves a 24 px band unchecked around the middle
    // lines.
    SDL_Rect quarter{q.x < 50 ? 0 : 62, q.y < 50 ? 0 : 62, 38, 38};
    // An exact count: a single dark pixel in the white quarter, or a lit one in another, is a
    // fault.
    EXPECT_EQ(canvas.CountLit(quarter), expected ? 38 * 38 : 0) << "quarter " << q.x << "," << q.y;
    // The tint is read near the target's corner, as far from the softened middle as the target
    // allows.
    SDL_Point corner{q.x < 50 ? 2 : 97, q.y < 50 ? 2 : 97};
    if (expected) {
      EXPECT_TRUE(Near(canvas.At(corner.x, corner.y), {255, 60, 0, 255})) << "quarter " << q.x << "," << q.y;
    }
  }
}

TEST_F(PainterTest, PngPictureIsDrawnStretchedToItsSize) {
  SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 200, 0, 255));
  std::string path = dir.Path("green.png");
  ASSERT_EQ(IMG_SavePNG(green, path.c_str()), 0);
  SDL_FreeSurface(green);

  painter.DrawPicture(path, {30, 70}, {20, 10}, 0);
  // The picture covers x 20 to 40 and y 65 to 75. The second point lies near its top left corner,
  // which a picture left at 4 x 4 would not reach.
  EXPECT_TRUE(Near(canvas.At(30, 70), {0, 200, 0, 255}));
  EXPECT_TRUE(Near(canvas.At(22, 67), {0, 200, 0, 255}));
  EXPECT_FALSE(canvas.Lit(60, 20));
  // Five pixels past the right edge, so the width is bounded as well.
  EXPECT_FALSE(canvas.Lit(45, 70));
}

// Where the picture's centre lies and which half of it must show at either edge of the target.
struct HugeCase {
  const char* name;
  float centerX;
  bool flipX;
  SDL_Color left, right;  // at the target's left and right edges
};

class HugePicture : public PainterTest, public ::testing::WithParamInterface<HugeCase> {};

// A backdrop hundreds of times the target's size, as under a close camera (the software renderer
// could not copy it whole): only the part that shows is copied, where the whole would have put it.
TEST_P(HugePicture, ShowsThePartOverTheTargetInItsPlace) {
  SDL_Surface* halves = SDL_CreateRGBSurfaceWithFormat(0, 400, 400, 32, SDL_PIXELFORMAT_RGBA32);
  // Two halves of different colour meet at x = 200, so a part copied from the wrong place shows as
  // the wrong colour.
  SDL_Rect left{0, 0, 200, 400}, right{200, 0, 200, 400};
  SDL_FillRect(halves, &left, SDL_MapRGBA(halves->format, 200, 0, 0, 255));
  SDL_FillRect(halves, &right, SDL_MapRGBA(halves->format, 0, 0, 200, 255));
  std::string path = dir.Path("halves.png");
  ASSERT_EQ(IMG_SavePNG(halves, path.c_str()), 0);
  SDL_FreeSurface(halves);

  const HugeCase& c = GetParam();
  // At 40000 px wide a source pixel covers 100 px, the whole target. Centred on 50 the picture
  // runs from -19950 to 20050 with its seam at x = 50; centred on 15000 it starts at -5000, so the
  // target sees only the left half.
  painter.DrawPicture(path, {c.centerX, 50}, {40000, 60000}, 0, {255, 255, 255, 255}, c.flipX, false);
  EXPECT_TRUE(Near(canvas.At(2, 50), c.left));
  EXPECT_TRUE(Near(canvas.At(97, 50), c.right));
  // The corners are checked too, since a part cut too small would leave them dark.
  EXPECT_TRUE(Near(canvas.At(1, 1), c.left));
  EXPECT_TRUE(Near(canvas.At(98, 98), c.right));
}

constexpr SDL_Color kRed{200, 0, 0, 255}, kBlue{0, 0, 200, 255};

// Centred on -14000 the picture ends at x = 6000 with its seam far to the left, so only the right
// half covers the target. Mirroring swaps the colours around the same seam.
INSTANTIATE_TEST_SUITE_P(Painter, HugePicture,
                         ::testing::Values(HugeCase{"SeamInTheMiddle", 50, false, kRed, kBlue},
                                           HugeCase{"Mirrored", 50, true, kBlue, kRed},
                                           HugeCase{"OnlyTheLeftHalfShows", 15000, false, kRed, kRed},
                                           HugeCase{"OnlyTheRightHalfShows", -14000, false, kBlue, kBlue}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PainterTest, TinyPictureBlownUpBeyondReasonStillCoversTheTarget) {
  SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 200, 0, 255));
  std::string path = dir.Path("green.png");
  ASSERT_EQ(IMG_SavePNG(green, path.c_str()), 0);
  SDL_FreeSurface(green);

  // One texel is a quarter of a million pixels across, turned and mirrored.
  painter.DrawPicture(path, {30, 70}, {1e6f, -1e6f}, 30, {255, 255, 255, 255}, true);
  // The four corners and the middle: rounding errors at this scale would first show as an
  // uncovered edge.
  for (SDL_Point p : {SDL_Point{0, 0}, SDL_Point{99, 0}, SDL_Point{50, 50}, SDL_Point{0, 99}, SDL_Point{99, 99}})
    EXPECT_TRUE(Near(canvas.At(p.x, p.y), {0, 200, 0, 255})) << p.x << "," << p.y;
}

TEST_F(PainterTest, ShapesFarLargerThanTheTargetFillJustTheirPart) {
  // Covers everything from y = 50 down. The three shapes overlap and later ones win, so the points
  // below depend on this order.
  painter.FillRect({-1e7f, 50, 2e7f, 1e7f}, {255, 0, 0, 255});
  const SDL_FPoint line[] = {{-1e7f, -1e7f}, {1e7f, 1e7f}};
  painter.DrawLine(line, 30, {0, 0, 255, 255});
  // Ends at x = 20: floats hold whole numbers exactly up to 16777216, so 1e7 + 20 loses nothing.
  // The rounded corners are far off the target, which sees a plain strip on its left.
  painter.FillRoundedRect({-1e7f, -1e7f, 1e7f + 20, 2e7f}, 1e5f, {0, 255, 0, 255});
  EXPECT_TRUE(Near(canvas.At(95, 55), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(canvas.At(70, 70), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(canvas.At(30, 30), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(canvas.At(5, 90), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(canvas.At(5, 5), {0, 255, 0, 255}));
  EXPECT_FALSE(canvas.Lit(90, 10));
  // About 28 px from the diagonal, outside the line's half width of 15, and above the red
  // rectangle.
  EXPECT_FALSE(canvas.Lit(60, 20));
}

TEST_F(PainterTest, HalfTransparentTintBlendsWithWhatIsBehind) {
  std::string path = dir.Write("white.svg", kWhiteSvg);
  canvas.Clear({0, 0, 200, 255});
  painter.DrawPicture(path, {50, 50}, {40, 40}, 0, {255, 0, 0, 128});
  // Alpha 128 of 255 is about one half: red 255 becomes 128 and the blue 200 behind drops to about
  // 100.
  EXPECT_TRUE(Near(canvas.At(50, 50), {128, 0, 100, 255}, 6));
}

TEST_F(PainterTest, SvgIsRasterisedOncePerSizeBucketAndNeverFinerThanTheTarget) {
  std::string path = dir.Write("white.svg", kWhiteSvg);
  SDL_Texture* small = painter.PictureTexture(path, {40, 40});
  // 44 x 30 shares the texture made for 40 x 40, so small changes in size do not rasterise again.
  EXPECT_EQ(painter.PictureTexture(path, {44, 30}), small);
  // A larger size is made on the worker; the size there is stands in until it is done.
  EXPECT_EQ(painter.PictureTexture(path, {80, 80}), small);
  painter.FinishRasterising();
  SDL_Texture* large = painter.PictureTexture(path, {80, 80});
  ASSERT_NE(large, small);
  int w = 0, h = 0;
  SDL_QueryTexture(large, nullptr, nullptr, &w, &h);
  // At least as wide as asked, so it is never stretched up, and at most half as wide again.
  EXPECT_GE(w, 80);
  EXPECT_LE(w, 120);
  // Fifty targets across: rasterised for the 100 px target, not for the size drawn.
  painter.PictureTexture(path, {5000, 5000});
  painter.FinishRasterising();
  SDL_QueryTexture(painter.PictureTexture(path, {5000, 5000}), nullptr, nullptr, &w, &h);
  // The 100 px target falls in the 128 bucket, which gives both limits.
  EXPECT_GE(w, 100);
  EXPECT_LE(w, 128);
}

// The first pass of a frame only notes the pictures never seen; they are then made together, and
// the frame proper draws them all at once.
TEST_F(PainterTest, GatheringDrawsNothingAndMakesTheNewPicturesTogether) {
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i) paths.push_back(dir.Write("white" + std::to_string(i) + ".svg", kWhiteSvg));
  painter.BeginGathering();
  // The centres are at x = 20, 50 and 80, and with a width of 20 the pictures do not touch.
  for (int i = 0; i < 3; ++i) painter.DrawPicture(paths[std::size_t(i)], {20.f + 30.f * float(i), 50}, {20, 20}, 0);
  painter.FillRect({0, 0, 100, 10}, {255, 255, 255, 255});
  // The rectangle is held back like the pictures; gathering stops every kind of drawing used here.
  EXPECT_EQ(canvas.CountLit({0, 0, 100, 100}), 0);
  // Nothing is made yet either: the new pictures are only noted until RasteriseGathered.
  EXPECT_EQ(painter.PictureBytes(), 0u);
  painter.RasteriseGathered();
  std::size_t made = painter.PictureBytes();
  EXPECT_GT(made, 0u);
  for (int i = 0; i < 3; ++i) painter.DrawPicture(paths[std::size_t(i)], {20.f + 30.f * float(i), 50}, {20, 20}, 0);
  // Unchanged bytes prove the real frame used the pictures made ahead instead of making its own.
  EXPECT_EQ(painter.PictureBytes(), made);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(canvas.Lit(20 + 30 * i, 50)) << i;
}

// While the workers make a gathered frame's new pictures, the frame's copies of pictures made
// before and its new texts are made ahead, still without drawing; the frame proper then draws
// from them without making any again.
TEST_F(PainterTest, AGatheredFrameMakesItsCopiesAndTextsAheadWithoutDrawing) {
  const std::string old = dir.Write("old.svg", kWhiteSvg), fresh = dir.Write("fresh.svg", kWhiteSvg);
  const std::string broken = dir.Write("broken.svg", "<svg");
  // Makes the old picture known before the gathering, with a copy at 20 x 20. The frame below asks
  // for 24 x 24, so it needs a new copy but no new picture.
  painter.DrawPicture(old, {20, 20}, {20, 20}, 0);
  canvas.Clear({0, 0, 0, 255});
  const std::size_t copies = painter.CopyBytes();
  // Used twice unchanged, so whatever the second run makes is something the first failed to
  // prepare. The broken picture is there to show that it holds nothing up.
  auto frame = [&] {
    painter.DrawPicture(old, {30, 60}, {24, 24}, 0);
    painter.DrawPicture(fresh, {70, 60}, {20, 20}, 0);
    painter.DrawPicture(broken, {50, 20}, {20, 20}, 0);
    painter.DrawText("Hi", 20, {5, 80}, TextAlign::Left, {255, 255, 255, 255});
  };
  painter.BeginGathering();
  frame();
  // The old picture's copy at its new size is already made while gathering.
  EXPECT_GT(painter.CopyBytes(), copies);
  painter.RasteriseGathered();
  EXPECT_EQ(painter.CachedTextCount(), 1u);
  // The canvas was cleared above, so any lit pixel would come from the gathering pass.
  EXPECT_EQ(canvas.CountLit({0, 0, 100, 100}), 0);
  const std::size_t pictures = painter.PictureBytes(), ahead = painter.CopyBytes();
  frame();
  EXPECT_EQ(painter.PictureBytes(), pictures);
  // The fresh picture had no raster to copy from while gathering, so its 20 x 20 copy at 4 bytes a
  // pixel, 1600 bytes, appears only now. The broken one adds nothing.
  EXPECT_EQ(painter.CopyBytes(), ahead + 20 * 20 * 4);  // only the new picture's copy
  EXPECT_TRUE(canvas.Lit(30, 60));
  EXPECT_TRUE(canvas.Lit(70, 60));
  EXPECT_GT(canvas.CountLit({0, 75, 40, 25}), 10);
  EXPECT_EQ(painter.CachedTextCount(), 1u);
}

// Pictures and their on-screen copies stay within their byte budgets as ever other pictures are
// drawn, frame after frame, and what one frame draws is never let go under it.
TEST_F(PainterTest, PictureCachesStayWithinTheirBudgets) {
  // 204800 bytes. One 90 x 90 copy takes 32400, so twelve would need 388800 and older ones have to
  // go.
  constexpr std::size_t kBudget = 200 * 1024;
  painter.SetBudgets(kBudget, kBudget);
  for (int i = 0; i < 12; ++i) {
    std::string path = dir.Write("white" + std::to_string(i) + ".svg", kWhiteSvg);
    // Tells the painter a new frame has begun, so what earlier frames drew may be let go.
    painter.BeginFrame();
    canvas.Clear({0, 0, 0, 255});
    painter.DrawPicture(path, {50, 50}, {90, 90}, 0, {255, 0, 0, 255});
    EXPECT_TRUE(Near(canvas.At(50, 50), {255, 0, 0, 255})) << i;
    // The picture covers 5 to 95, so this is close to its corner: the whole of it is there, not
    // just its middle.
    EXPECT_TRUE(Near(canvas.At(8, 8), {255, 0, 0, 255})) << i;
  }
  // Measured after a new frame starts, since the last frame's own pictures could not be dropped
  // while it was drawn.
  painter.BeginFrame();
  EXPECT_LE(painter.PictureBytes(), kBudget);
  EXPECT_LE(painter.CopyBytes(), kBudget);
  // Rules out meeting the budget by keeping nothing at all.
  EXPECT_GT(painter.PictureBytes(), 0u);
}

TEST_F(PainterTest, MissingOrBrokenPictureDrawsNothingAndIsReportedOnce) {
  // Three ways to fail: no file, an SVG that does not parse, and a PNG with the wrong content.
  std::vector<std::string> paths = {dir.Path("missing.svg"), dir.Write("broken.svg", "<svg oops"),
                                    dir.Write("broken.png", "not a png")};
  LoggedLines().clear();
  SDL_LogOutputFunction previous;
  void* previousData;
  // The log output is shared by the whole process, so the former function is kept and put back
  // before any check can end the case.
  SDL_LogGetOutputFunction(&previous, &previousData);
  SDL_LogSetOutputFunction(CountLog, nullptr);
  // Three frames with two kinds of draw make six attempts per file, yet one line each is expected,
  // so failures have to be remembered across both methods.
  for (int frame = 0; frame < 3; ++frame) {
    for (const std::string& path : paths) {
      painter.DrawPicture(path, {50, 50}, {60, 60}, 0);
      painter.DrawImageFilled(path, {10, 10, 80, 80}, {255, 255, 255, 255}, 1, FillMethod::Radial360);
    }
  }
  SDL_LogSetOutputFunction(previous, previousData);

  // Threshold 0 instead of the default, so even a faint trace would count.
  EXPECT_EQ(canvas.CountLit({0, 0, 100, 100}, 0), 0);
  ASSERT_EQ(LoggedLines().size(), paths.size());
  for (const auto& [line, count] : LoggedLines()) EXPECT_EQ(count, 1) << line;
  for (const std::string& path : paths) {
    bool named = false;
    // Each path must be named in some line, or the report would not tell which file to mend.
    for (const auto& [line, count] : LoggedLines()) named |= line.find(path) != std::string::npos;
    EXPECT_TRUE(named) << path;
  }
}

// A fill method and amount, with points that must show the tint and points that must stay dark.
struct FillCase {
  const char* name;
  FillMethod method;
  float amount;
  std::vector<SDL_Point> filled, empty;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class ImageFill : public PainterTest, public ::testing::WithParamInterface<FillCase> {};

// The picture covers (20, 20)-(80, 80); the sample points sit in its four quarters.
TEST_P(ImageFill, OnlyTheFilledPartIsDrawn) {
  const FillCase& c = GetParam();
  std::string path = dir.Write("white.svg", kWhiteSvg);
  painter.DrawImageFilled(path, {20, 20, 60, 60}, {0, 220, 255, 255}, c.amount, c.method);
  for (SDL_Point p : c.filled) EXPECT_TRUE(Near(canvas.At(p.x, p.y), {0, 220, 255, 255})) << p.x << "," << p.y;
  for (SDL_Point p : c.empty) EXPECT_FALSE(canvas.Lit(p.x, p.y)) << p.x << "," << p.y;
  // An unfilled or filled picture alike must keep inside its rectangle, give or take 2 px.
  EXPECT_EQ(canvas.CountLit({0, 0, 100, 18}) + canvas.CountLit({0, 82, 100, 18}), 0);
}

const SDL_Point kTL{32, 32}, kTR{68, 32}, kBR{68, 68}, kBL{32, 68};

// The horizontal fill grows from the left: at 0.5 its edge is x = 50, so 48 is lit and 52 is not.
// The radial fill starts at the top and turns clockwise: a quarter lights the top right, then
// bottom right, bottom left and last top left. Amounts 0 and 1 check that the ends are neither
// partly filled nor partly empty.
INSTANTIATE_TEST_SUITE_P(
    Painter, ImageFill,
    ::testing::Values(FillCase{"HorizontalEmpty", FillMethod::Horizontal, 0, {}, {kTL, kTR, kBR, kBL}},
                      FillCase{"HorizontalHalf", FillMethod::Horizontal, 0.5f, {kTL, kBL, {48, 50}}, {kTR, kBR, {52, 50}}},
                      FillCase{"HorizontalFull", FillMethod::Horizontal, 1, {kTL, kTR, kBR, kBL}, {}},
                      FillCase{"RadialQuarter", FillMethod::Radial360, 0.25f, {kTR}, {kTL, kBR, kBL}},
                      FillCase{"RadialHalf", FillMethod::Radial360, 0.5f, {kTR, kBR, {52, 24}, {52, 76}}, {kTL, kBL, {48, 24}, {48, 76}}},
                      FillCase{"RadialThreeQuarters", FillMethod::Radial360, 0.75f, {kTR, kBR, kBL}, {kTL}},
                      FillCase{"RadialFull", FillMethod::Radial360, 1, {kTL, kTR, kBR, kBL}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PainterTest, RoundedRectLeavesItsCornersOut) {
  // The top left arc is centred on (30, 30). (12, 12) is about 25 px from it, outside the radius
  // of 20, while (18, 18) is about 17 px away and must be lit.
  painter.FillRoundedRect({10, 10, 80, 60}, 20, {255, 255, 255, 255});
  EXPECT_FALSE(canvas.Lit(12, 12));
  EXPECT_FALSE(canvas.Lit(87, 67));
  for (SDL_Point p : {SDL_Point{50, 40}, SDL_Point{11, 40}, SDL_Point{88, 40}, SDL_Point{50, 11}, SDL_Point{50, 68},
                      SDL_Point{18, 18}})
    EXPECT_TRUE(canvas.Lit(p.x, p.y)) << p.x << "," << p.y;
  EXPECT_EQ(canvas.CountLit({0, 0, 100, 9}) + canvas.CountLit({0, 71, 100, 29}), 0);
}

TEST_F(PainterTest, ThickPolylineCoversItsPathAndCorner) {
  // A width of 8 reaches 4 px to either side, so the first stretch covers y 46 to 54. (53, 47)
  // lies at the outer corner, past the end of both stretches, and is lit only if the joint is
  // filled.
  const SDL_FPoint points[] = {{10, 50}, {50, 50}, {50, 90}};
  painter.DrawLine(points, 8, {255, 255, 255, 255});
  for (SDL_Point p : {SDL_Point{12, 50}, SDL_Point{30, 47}, SDL_Point{30, 53}, SDL_Point{53, 47}, SDL_Point{50, 70}})
    EXPECT_TRUE(canvas.Lit(p.x, p.y)) << p.x << "," << p.y;
  // The last point lies before the start of the path: the line must not run on 5 px past its end.
  for (SDL_Point p : {SDL_Point{30, 57}, SDL_Point{30, 43}, SDL_Point{44, 70}, SDL_Point{58, 70}, SDL_Point{5, 50}})
    EXPECT_FALSE(canvas.Lit(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(PainterTest, RawPixelsAreStretchedOverTheirRect) {
  const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255,  //
                                 0, 0, 255, 255, 255, 255, 255, 255};
  // Frames of other sizes in between (a video beside downloaded pictures) do not disturb it.
  std::vector<std::uint8_t> grey(16 * 16 * 4, 90);
  for (int size = 3; size <= 16; ++size) painter.DrawRawRGBA(grey.data(), size, size, {0, 0, 10, 10});
  painter.DrawRawRGBA(pixels, 2, 2, {0, 0, 100, 100});
  // Each source pixel covers 50 px, so the points sit in the middle of the four, where neighbours
  // do not blend in.
  EXPECT_TRUE(Near(canvas.At(25, 25), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(canvas.At(75, 25), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(canvas.At(25, 75), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(canvas.At(75, 75), {255, 255, 255, 255}));
}

class TextTest : public ::testing::Test {
 protected:
  Canvas canvas{400, 160};
  Painter painter{canvas.Renderer()};
};

struct AlignCase {
  const char* name;
  TextAlign align;
  // For a text 160 px wide and centred at 200, a share of 0.5 puts the left edge of the box at
  // 120.
  float boxLeftOfAnchor;  // share of the text width that lies left of the anchor
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class TextAlignment : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, TextFillsItsMeasuredBoxOnly) {
  const AlignCase& c = GetParam();
  SDL_Point size = painter.MeasureText("Pin 42", 48);
  ASSERT_GT(size.x, 60);
  ASSERT_GT(size.y, 30);
  painter.DrawText("Pin 42", 48, {200, 40}, c.align, {255, 255, 255, 255});
  SDL_Rect box{int(200 - size.x * c.boxLeftOfAnchor), 40, size.x, size.y};
  // Letters fill only part of their box, so a twentieth of its area is asked for.
  EXPECT_GT(canvas.CountLit(box), size.x * size.y / 20);
  SDL_Rect grown{box.x - 2, box.y - 2, box.w + 4, box.h + 4};
  // Equal counts mean that no lit pixel lies outside the box grown by 2 px.
  EXPECT_EQ(canvas.CountLit({0, 0, 400, 160}), canvas.CountLit(grown));
  // Something lands in both halves of the box: the whole text is there, not its first letter.
  EXPECT_GT(canvas.CountLit({box.x, box.y, box.w / 2, box.h}), 0);
  EXPECT_GT(canvas.CountLit({box.x + box.w / 2, box.y, box.w / 2, box.h}), 0);
}

INSTANTIATE_TEST_SUITE_P(Painter, TextAlignment,
                         ::testing::Values(AlignCase{"Left", TextAlign::Left, 0.f},
                                           AlignCase{"Center", TextAlign::Center, 0.5f},
                                           AlignCase{"Right", TextAlign::Right, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, OutlineSurroundsTheLettersInItsColour) {
  SDL_Point plain = painter.MeasureText("Go", 60);
  SDL_Point outlined = painter.MeasureText("Go", 60, 4);
  // The outline of 4 is added on both sides, so width and height grow by 8.
  EXPECT_EQ(outlined.x, plain.x + 8);
  EXPECT_EQ(outlined.y, plain.y + 8);
  painter.DrawText("Go", 60, {20, 20}, TextAlign::Left, {255, 255, 255, 255}, 4, {255, 0, 0, 255});
  // Counted apart by colour; blended pixels between letter and outline meet neither test and are
  // left out.
  int white = 0, red = 0;
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 400; ++x) {
      SDL_Color c = canvas.At(x, y);
      white += c.r > 200 && c.g > 200 && c.b > 200;
      red += c.r > 200 && c.g < 40 && c.b < 40;
    }
  }
  EXPECT_GT(white, 100);
  EXPECT_GT(red, 100);
  // The whole outlined box starts at the anchor (20, 20), so the outline does not spill to its
  // left or above.
  EXPECT_EQ(canvas.CountLit({0, 0, 400, 160}), canvas.CountLit({18, 18, outlined.x + 4, outlined.y + 4}));
}

TEST_F(TextTest, LinesOfTextStackDownwards) {
  SDL_Point one = painter.MeasureText("Level", 40);
  SDL_Point two = painter.MeasureText("Level\nDone", 40);
  // The widest line sets the width, whichever of the two it is.
  EXPECT_EQ(two.x, std::max(one.x, painter.MeasureText("Done", 40).x));
  EXPECT_GT(two.y, one.y * 3 / 2);
  painter.DrawText("Level\nDone", 40, {10, 10}, TextAlign::Left, {255, 255, 255, 255});
  // Something in the lower half proves the second line is drawn below and not over the first.
  EXPECT_GT(canvas.CountLit({10, 10 + two.y / 2, two.x, two.y / 2}), 0);
  EXPECT_EQ(canvas.CountLit({0, 0, 400, 160}), canvas.CountLit({8, 8, two.x + 4, two.y + 4}));
}

TEST_F(TextTest, UnusableFontFallsBackToDejaVu) {
  // Setting a bad path is no error in itself; the text drawn afterwards must still appear.
  painter.SetFontPath("/nonexistent/font.ttf");
  painter.DrawText("Hi", 40, {10, 10}, TextAlign::Left, {255, 255, 255, 255});
  EXPECT_GT(canvas.CountLit({0, 0, 400, 160}), 20);
}

// Measures are remembered per font: another font measures anew, and a font file that is cut
// short (or not a font at all) falls back as a missing one does.
TEST_F(TextTest, MeasuresFollowTheFontInUse) {
  SDL_Point comfortaa = painter.MeasureText("Wide Words", 40);
  painter.SetFontPath(kFallbackFontPath);
  SDL_Point dejavu = painter.MeasureText("Wide Words", 40);
  // The two fonts differ in width here, which is what lets the later checks tell which one is in
  // use.
  EXPECT_NE(comfortaa.x, dejavu.x);
  painter.SetFontPath(kDefaultFontPath);
  EXPECT_EQ(painter.MeasureText("Wide Words", 40).x, comfortaa.x);
  TempDir dir;
  // Begins with the tag of an OpenType font, so a check of the first four bytes alone would accept
  // it.
  painter.SetFontPath(dir.Write("cut.ttf", "OTTO this is not a font"));
  // The same width as the fallback font shows that it was used, not the font set before.
  EXPECT_EQ(painter.MeasureText("Wide Words", 40).x, dejavu.x);
  painter.DrawText("Hi", 40, {10, 10}, TextAlign::Left, {255, 255, 255, 255});
  EXPECT_GT(canvas.CountLit({0, 0, 400, 160}), 20);
}

TEST_F(TextTest, TextCacheStaysBounded) {
  // Each number is a different text and needs its own entry, 50 more than the cache holds.
  for (int i = 0; i < int(Painter::kTextCacheCapacity) + 50; ++i)
    painter.DrawText(std::to_string(i), 20, {0, 0}, TextAlign::Left, {255, 255, 255, 255});
  // Exactly full: old entries make room one by one instead of the cache being emptied.
  EXPECT_EQ(painter.CachedTextCount(), Painter::kTextCacheCapacity);
}

TEST(SvgSizeBucket, RoundsUpToAFewSizes) {
  // Sizes round up to a step and are held between 16 and 4096. A size that is a step stays as it
  // is, and one above it moves to the next: 16 stays 16, 17 gives 24, 129 gives 192.
  EXPECT_EQ(Painter::SvgSizeBucket(1), 16);
  EXPECT_EQ(Painter::SvgSizeBucket(16), 16);
  EXPECT_EQ(Painter::SvgSizeBucket(17), 24);
  EXPECT_EQ(Painter::SvgSizeBucket(25), 32);
  EXPECT_EQ(Painter::SvgSizeBucket(100), 128);
  EXPECT_EQ(Painter::SvgSizeBucket(129), 192);
  EXPECT_EQ(Painter::SvgSizeBucket(1e9f), 4096);
}

}  // namespace
}  // namespace eng::sdl
