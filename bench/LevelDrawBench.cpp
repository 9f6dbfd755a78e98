// Drawing a shipped level at rest, as the front end does each frame, at phone resolutions: with
// SDL's software renderer off-screen (what a phone without a usable GPU and the headless
// screenshots use), and with the OpenGL renderer in a window when there is a display (under
// Xvfb that is Mesa's CPU rasteriser, so its CPU time is the cost). The level is stepped past
// the camera's opening zoom first; each frame then steps the world (untimed) and draws it. The
// liquid pass's share is the same frame against one with the level's liquid layer off.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Liquid.h"
#include "bench/LevelSession.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/Display.h"
#include "engine/sdl/SceneRenderer.h"
#include "game/core/StoreManager.h"
#include "game/level/Playercontroller.h"

namespace {

using Clock = std::chrono::steady_clock;

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

using Session = bench::LevelSession;

enum Backend { kSoftware = 0, kOpenGl = 1 };

std::unique_ptr<eng::sdl::Display> OpenDisplay(Backend backend, int w, int h, std::string& why) {
  if (backend == kSoftware) return std::make_unique<eng::sdl::OffscreenDisplay>(w, h);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  auto window = eng::sdl::Window::Open({w, h, false, false, "Pin Escape bench"}, why);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
  if (!window) return nullptr;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window->renderer(), &info);
  if (std::string(info.name) != "opengl") {
    why = std::string("no OpenGL renderer (got ") + info.name + ")";
    return nullptr;
  }
  return window;
}

void SetLiquid(eng::World& world, bool on) {
  for (auto& root : world.roots())
    for (eng::LiquidLayer* layer : root->GetComponentsInChildren<eng::LiquidLayer>()) layer->SetEnabled(on);
}

// Args: level, width, height, backend, liquid on.
void LevelDraw(benchmark::State& state) {
  const int level = int(state.range(0)), w = int(state.range(1)), h = int(state.range(2));
  const auto backend = Backend(state.range(3));
  const bool liquid = state.range(4) != 0;
  Session session(level);
  std::string why;
  std::unique_ptr<eng::sdl::Display> display = OpenDisplay(backend, w, h, why);
  if (!display) {
    state.SkipWithError(why.c_str());
    return;
  }
  auto renderer = std::make_unique<eng::sdl::SceneRenderer>(display->renderer());
  eng::Runtime rt;
  rt.LoadScene("Game");
  for (int i = 0; i < 60 * 7; ++i) {  // the loading page and the opening zoom
    rt.Step(1, 1.f / 60);
    renderer->Draw(rt.world(), display->View());
    display->Present();
  }
  renderer->painter().FinishRasterising();
  SetLiquid(rt.world(), liquid);
  double cpu = 0, wall = 0;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rt.Step(1, 1.f / 60);
    state.ResumeTiming();
    double cpu0 = ProcessCpuSeconds();
    auto t0 = Clock::now();
    renderer->Draw(rt.world(), display->View());
    // Wait for the drawing itself, not only for the commands to be queued.
    SDL_Rect one{0, 0, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(display->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    display->Present();
    wall += std::chrono::duration<double>(Clock::now() - t0).count();
    cpu += ProcessCpuSeconds() - cpu0;
    ++frames;
  }
  state.counters["cpu_ms"] = cpu / double(std::max(frames, 1L)) * 1e3;
  state.counters["wall_ms"] = wall / double(std::max(frames, 1L)) * 1e3;
  renderer.reset();
}
BENCHMARK(LevelDraw)
    ->ArgNames({"level", "w", "h", "gl", "liquid"})
    ->Args({8, 1080, 1920, kSoftware, 1})
    ->Args({8, 1080, 1920, kSoftware, 0})
    ->Args({8, 540, 960, kSoftware, 1})
    ->Args({8, 540, 960, kSoftware, 0})
    ->Args({1, 1080, 1920, kSoftware, 1})
    ->Args({1, 540, 960, kSoftware, 1})
    ->Args({8, 1080, 1920, kOpenGl, 1})
    ->Args({8, 540, 960, kOpenGl, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);

}  // namespace
