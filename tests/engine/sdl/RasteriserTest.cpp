#include "engine/sdl/Rasteriser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BuildInfo.h"
#include "engine/core/Cores.h"
#include "tests/engine/sdl/Canvas.h"

namespace eng::sdl {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// How two rasters of one picture differ, counting only pixels that show (a fully transparent
// pixel's colour never reaches the screen). A pixel differs when a channel is off by more than
// a sixteenth.
struct Difference {
  bool sameSize = false;
  double mean = 0;     // of every channel of the pixels that show
  double worstRow = 0; // the largest mean of one row with enough of it showing
};

Difference Compare(SDL_Surface* a, SDL_Surface* b) {
  Difference d;
  if (a->w != b->w || a->h != b->h) return d;
  d.sameSize = true;
  long long total = 0, shown = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    long long row = 0, inRow = 0;
    for (int x = 0; x < a->w * 4; x += 4) {
      if (pa[x + 3] == 0 && pb[x + 3] == 0) continue;
      ++inRow;
      for (int c = 0; c < 4; ++c) row += std::abs(pa[x + c] - pb[x + c]);
    }
    total += row, shown += inRow;
    // A row with only a few pixels showing (the tip of a star) is too few to judge by.
    if (inRow >= std::max(4, a->w / 4)) d.worstRow = std::max(d.worstRow, double(row) / double(4 * inRow));
  }
  d.mean = shown ? double(total) / double(4 * shown) : 0;
  return d;
}

void ExpectBandsMatchWhole(const std::string& path, int bucket, int bands) {
  SCOPED_TRACE(path + " at " + std::to_string(bucket) + " in " + std::to_string(bands) + " bands");
  RasterResult whole = RasterisePicture(path, bucket, SDL_PIXELFORMAT_RGBA32, 1);
  RasterResult banded = RasterisePicture(path, bucket, SDL_PIXELFORMAT_RGBA32, bands);
  ASSERT_TRUE(whole.surface) << whole.error;
  ASSERT_TRUE(banded.surface) << banded.error;
  Difference d = Compare(whole.surface, banded.surface);
  EXPECT_TRUE(d.sameSize) << whole.surface->w << "x" << whole.surface->h << " against " << banded.surface->w
                          << "x" << banded.surface->h;
  // The rasteriser steps a slanted edge down in fixed point from where it starts, so an edge
  // that comes into a band from above may land a tenth of a pixel from where it lands in the
  // picture made whole, and an edge that lies on a row's sample line may fall on either side.
  // A row shifted, missing or doubled at a band's edge (a seam) is off by tens in every pixel.
  EXPECT_LE(d.mean, 1.0);
  EXPECT_LE(d.worstRow, 16.0);
  EXPECT_EQ(whole.opaque, banded.opaque);
  SDL_FreeSurface(whole.surface);
  SDL_FreeSurface(banded.surface);
}

// Every picture the game ships, in bands of rows made side by side, joins into the picture made
// whole: no seam, no shift, nothing cut off at the last row or column.
TEST(RasteriserBands, EveryShippedPictureInBandsIsThePictureMadeWhole) {
  int checked = 0;
  for (auto& entry : fs::recursive_directory_iterator(fs::path(build::kContentDir) / "pictures")) {
    if (entry.path().extension() != ".svg") continue;
    ++checked;
    ExpectBandsMatchWhole(entry.path().string(), 192, 5);
  }
  EXPECT_GT(checked, 0);
  const std::string backdrop = (fs::path(build::kContentDir) / "pictures/world/bg.svg").string();
  for (int bucket : {96, 768, 1024, 1536})
    for (int bands : {2, 7, 16}) ExpectBandsMatchWhole(backdrop, bucket, bands);
}

// Roots the bands must read right, or leave to a whole rasterisation: a view box off the origin
// and with commas, none at all, a root whose other attributes name widths, units and alignment.
TEST(RasteriserBands, RootsOfEveryShapeComeOutAsMadeWhole) {
  const char* kBody = R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)svg"
                      R"svg(<stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/>)svg"
                      R"svg(</linearGradient></defs><rect x="10" y="10" width="80" height="180" fill="url(#g)"/>)svg"
                      R"svg(<circle cx="50" cy="100" r="37.3" fill="#00ff00" stroke="#000" stroke-width="3"/></svg>)svg";
  const std::string roots[] = {
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="200" viewBox="0 0 100 200">)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="100" viewBox="-20,15, 140 ,220">)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100px" height="200px">)",
      R"(<?xml version="1.0"?><svg stroke-width="2" xmlns='http://www.w3.org/2000/svg' height='200' width='100'>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10cm" height="20cm" viewBox="0 0 100 200">)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="200" viewBox="0 0 100 100" preserveAspectRatio="xMinYMin meet">)",
  };
  TempDir dir;
  int n = 0;
  for (const std::string& root : roots) {
    std::string path = dir.Write("root" + std::to_string(n++) + ".svg", root + kBody);
    for (int bucket : {64, 333, 1024}) ExpectBandsMatchWhole(path, bucket, 6);
  }
}

TEST(RasteriserBands, AFileThatCannotBeReadFailsAsMadeWhole) {
  TempDir dir;
  RasterResult missing = RasterisePicture(dir.Path("none.svg"), 512, SDL_PIXELFORMAT_RGBA32, 4);
  EXPECT_FALSE(missing.surface);
  EXPECT_FALSE(missing.error.empty());
  std::string broken = dir.Write("broken.svg", R"(<svg width="100" height="100" viewBox="0 0 100 100")");
  RasterResult r = RasterisePicture(broken, 512, SDL_PIXELFORMAT_RGBA32, 4);
  RasterResult w = RasterisePicture(broken, 512, SDL_PIXELFORMAT_RGBA32, 1);
  EXPECT_EQ(bool(r.surface), bool(w.surface));
  if (r.surface) SDL_FreeSurface(r.surface);
  if (w.surface) SDL_FreeSurface(w.surface);
}

// Small pictures are made whole; large ones in as many bands as the cores this process may use,
// which a one-core machine (or affinity mask) makes one.
TEST(RasteriserBands, OnlyLargeRastersAreBandedAndNeverMoreThanTheCores) {
  const int cores = UsableCores();
  EXPECT_GE(cores, 1);
  EXPECT_EQ(BandsFor(64, 64), 1);
  EXPECT_EQ(BandsFor(0, 1024), 1);
  EXPECT_EQ(BandsFor(576, 1024), std::min(cores, 16));
  EXPECT_LE(BandsFor(4096, 4096), std::min(cores, 16));
  EXPECT_EQ(BandsFor(4096, 40), 1);
}

}  // namespace
}  // namespace eng::sdl
