// Rasterising the pictures a level's first frame waits for: the full-screen backdrop and the
// HUD's band, made whole on one thread against made in bands of rows side by side.
#include <benchmark/benchmark.h>

#include <string>

#include "BuildInfo.h"
#include "engine/sdl/Rasteriser.h"

namespace {

void RasterisePictureInBands(benchmark::State& state, const char* picture, int bucket) {
  const std::string path = std::string(eng::build::kContentDir) + "/pictures/" + picture;
  const int bands = int(state.range(0));
  for (auto _ : state) {
    eng::sdl::RasterResult r = eng::sdl::RasterisePicture(path, bucket, SDL_PIXELFORMAT_RGBA32, bands);
    benchmark::DoNotOptimize(r.surface);
    SDL_FreeSurface(r.surface);
  }
  state.counters["bands"] = bands ? bands : -1;
}

// 1: whole, on one thread; 0: as many bands as the picture and the cores make worth it.
BENCHMARK_CAPTURE(RasterisePictureInBands, Backdrop1024, "world/bg.svg", 1024)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RasterisePictureInBands, HudBand768, "ui/hud_band.svg", 768)
    ->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
