// What a house advert costs the frame loop: one frame of it (the decoder's next picture at
// 30 frames a second, shown at 60) and opening it, which starts the decoder on the shipped file.
#include <benchmark/benchmark.h>

#include "engine/ads/HouseAd.h"
#include "engine/video/VideoDecoder.h"

namespace {

void BM_HouseAdFrame(benchmark::State& state) {
  eng::HouseAdScreen screen;
  if (!screen.Open("video/house_ad_pins.mp4", nullptr, nullptr)) {
    state.SkipWithError("the house advert cannot be played");
    return;
  }
  for (auto _ : state) {
    screen.Update(1.0 / 60);
    if (screen.HasEnded()) {
      state.PauseTiming();
      screen.Close();
      screen.Open("video/house_ad_pins.mp4", nullptr, nullptr);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(screen.Frame().rgba.data());
  }
}
BENCHMARK(BM_HouseAdFrame);

// In the window, where adverts play, the decoder's libraries are loaded as it opens and stay; a
// run without one loads them with its first video.
void BM_HouseAdOpen(benchmark::State& state) {
  eng::HoldVideoLibraries();
  eng::HouseAdScreen screen;
  for (auto _ : state) {
    bool opened = screen.Open("video/house_ad_rescue.mp4", nullptr, nullptr);
    benchmark::DoNotOptimize(opened);
    state.PauseTiming();
    screen.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HouseAdOpen)->Unit(benchmark::kMillisecond);

}  // namespace
