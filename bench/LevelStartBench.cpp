// The start of a level as a player sees it, drawn off-screen with the software renderer at phone
// resolution: the scene "Game" opens at the level, and from the first frame that shows the level
// the next two seconds of frames (the camera's opening zoom) are stepped and drawn at 60 Hz. The
// figure that counts is the longest of those frames; a picture rasterised again at a new size on
// the main thread shows up here as a hitch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "bench/LevelSession.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/Display.h"
#include "engine/sdl/SceneRenderer.h"
#include "game/core/StoreManager.h"
#include "game/level/Playercontroller.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrameSeconds = 1.f / 60.f;
constexpr int kMeasuredFrames = 120;  // two seconds

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

using Session = bench::LevelSession;

// Args: level, screen width, screen height.
void LevelStartLongestFrame(benchmark::State& state) {
  const int level = int(state.range(0)), w = int(state.range(1)), h = int(state.range(2));
  Session session(level);
  double longest = 0, first = 0, total = 0;
  long runs = 0;
  for (auto _ : state) {
    eng::sdl::OffscreenDisplay display(w, h);
    auto renderer = std::make_unique<eng::sdl::SceneRenderer>(display.renderer());
    eng::Runtime rt;
    rt.LoadScene("Game");
    auto frame = [&] {
      auto start = Clock::now();
      rt.Step(1, kFrameSeconds);
      renderer->Draw(rt.world(), display.View());
      display.Present();
      return Ms(Clock::now() - start);
    };
    // The loading frames, until the level is up and its first frame drawn.
    for (int i = 0; i < 600 && !Playercontroller::Obj; ++i) frame();
    first = frame();
    double worst = 0, sum = 0;
    for (int i = 0; i < kMeasuredFrames; ++i) {
      double ms = frame();
      worst = std::max(worst, ms);
      sum += ms;
    }
    longest = std::max(longest, worst);
    total += sum / kMeasuredFrames;
    ++runs;
    renderer.reset();
  }
  state.counters["longest_ms"] = longest;
  state.counters["first_ms"] = first;
  state.counters["mean_ms"] = total / double(std::max(runs, 1L));
}
BENCHMARK(LevelStartLongestFrame)
    ->Args({1, 540, 960})
    ->Args({8, 540, 960})
    ->Args({1, 1080, 1920})
    ->Args({8, 1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
