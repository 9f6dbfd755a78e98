// A level frame at phone resolution, drawn off-screen with the software renderer: 300 liquid
// drops and 200 sprites. Compare each case with ClearAndPresentOnly to get the share of the
// liquid pass and of the whole frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/sdl/LiquidPass.h"
#include "engine/sdl/Painter.h"

namespace {

using namespace eng::sdl;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kDrops = 300, kSprites = 200;

struct Frame {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<Painter> painter = std::make_unique<Painter>(renderer);
  std::unique_ptr<LiquidPass> liquid = std::make_unique<LiquidPass>();
  std::string sprite = (std::filesystem::temp_directory_path() / "pe-bench-sprite.svg").string();
  std::vector<LiquidDrop> drops;
  int tick = 0;

  Frame() {
    std::ofstream(sprite) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
                             R"(<circle cx="32" cy="32" r="28" fill="#f0c020" stroke="#7a5a00" stroke-width="4"/>)"
                             R"(<rect x="20" y="14" width="10" height="20" fill="#fff8c0"/></svg>)";
    drops.resize(kDrops);
  }
  ~Frame() {
    liquid.reset();
    painter.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    std::filesystem::remove(sprite);
  }

  // Drops settle as a pool in the lower chamber and slosh a little from frame to frame.
  void MoveDrops() {
    ++tick;
    for (int i = 0; i < kDrops; ++i) {
      float col = float(i % 30), row = float(i / 30);
      float wobble = std::sin(tick * 0.1f + i * 0.7f) * 6.f;
      drops[i] = {{140.f + col * 27.f + wobble, 1300.f + row * 22.f - wobble}, 15.f};
    }
  }

  void Clear() { painter->Clear({30, 24, 60, 255}); }

  void Sprites() {
    for (int i = 0; i < kSprites; ++i) {
      SDL_FPoint at{60.f + float(i % 20) * 50.f, 120.f + float(i / 20) * 110.f};
      painter->DrawPicture(sprite, at, {96, 96}, float((i * 17 + tick) % 360));
    }
  }

  void Liquid() { liquid->Draw(renderer, drops, LavaStyle()); }

  void Present() {
    SDL_RenderPresent(renderer);
    benchmark::DoNotOptimize(static_cast<Uint8*>(surface->pixels)[0]);
  }
};

Frame& TheFrame() {
  static Frame frame;
  return frame;
}

void ClearAndPresentOnly(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    f.Clear();
    f.Present();
  }
}
BENCHMARK(ClearAndPresentOnly)->Unit(benchmark::kMillisecond);

void Liquid300Drops(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    f.MoveDrops();
    f.Clear();
    f.Liquid();
    f.Present();
  }
}
BENCHMARK(Liquid300Drops)->Unit(benchmark::kMillisecond);

// The CPU half of the liquid pass alone: density field and colouring, no upload or drawing.
void Liquid300DropsFieldOnly(benchmark::State& state) {
  Frame& f = TheFrame();
  LiquidPass pass;
  for (auto _ : state) {
    f.MoveDrops();
    pass.Build(f.drops, LavaStyle(), {kWidth, kHeight});
    benchmark::DoNotOptimize(pass.Density(0, 0));
  }
}
BENCHMARK(Liquid300DropsFieldOnly)->Unit(benchmark::kMillisecond);

void Sprites200(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    f.MoveDrops();
    f.Clear();
    f.Sprites();
    f.Present();
  }
}
BENCHMARK(Sprites200)->Unit(benchmark::kMillisecond);

void WholeFrame(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    f.MoveDrops();
    f.Clear();
    f.Sprites();
    f.Liquid();
    f.Present();
  }
}
BENCHMARK(WholeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
