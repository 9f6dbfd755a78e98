// A whole level frame as the front end draws it, at phone resolution off-screen with the
// software renderer: 300 liquid drops, 200 sprites and a full user interface. FrameRatios, run
// last, reports in the same run the frame against one that only clears and presents, and the
// liquid pass's share of the frame (the frame against the same frame with its liquid layer off).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Liquid.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/Display.h"
#include "engine/sdl/SceneRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080, kHeight = 1920;
// kSprites includes the background, so the loop in LevelScene adds only 199 more.
constexpr int kDrops = 300, kSprites = 200;

std::string Num(float v) { return std::to_string(v); }

// Writes the whole scene as JSON text: camera, background, sprites, drops, then the canvas. The
// first object has no leading comma and each later one brings its own.
std::string LevelScene() {
  std::string objects =
      R"({"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [
         {"type": "Camera", "orthographicSize": 10}, {"type": "LiquidLayer", "tags": ["Lava"]}]})";
  // The size fills the camera's view exactly: an orthographic size of 10 is a height of 20, and 20
  // * 1080 / 1920 gives a width of 11.25.
  objects += R"(, {"name": "Background", "position": [0, 0, 5], "components": [{"type": "SpriteRenderer",
                "sprite": "world/bg", "size": [11.25, 20], "sortingOrder": -10}]})";
  // Mostly upright blocks and heroes, as in a level; one in five (the pins) turned.
  const char* pictures[] = {"world/wall_sand", "pieces/pin_bar", "pieces/pin_ring", "hero/hero1_idle",
                            "hazards/stone"};
  for (int i = 0; i < kSprites - 1; ++i) {
    // A grid of 14 columns, using integer division for the row. Sprite 15 is column 1, row 1, at x
    // -4.23 and y -6.85.
    float x = -5.f + float(i % 14) * 0.77f, y = -8.f + float(i / 14) * 1.15f;
    // Remainder 1 selects both the turn and pictures[1], the pin bar, so the order of that array
    // matters. Sprite 6 is turned by 42 degrees.
    objects += R"(, {"name": "S)" + std::to_string(i) + R"(", "position": [)" + Num(x) + ", " + Num(y) +
               R"(, 0], "rotation": )" + std::to_string(i % 5 == 1 ? i * 7 % 360 : 0) +
               R"(, "components": [{"type": "SpriteRenderer", "sprite": ")" + pictures[i % 5] +
               R"(", "size": [1.1, 1.1]}]})";
  }
  // Drops get no position here, as MoveDrops sets it before each frame. The Lava tag ties them to
  // the camera's LiquidLayer, and the Level constructor finds them by the names D0 to D299.
  for (int i = 0; i < kDrops; ++i)
    objects += R"(, {"name": "D)" + std::to_string(i) + R"(", "tag": "Lava", "components": [
                  {"type": "LiquidDrop", "radius": 0.32}]})";
  // Makes a childless interface element. The graphic argument is the complete JSON of a second
  // component, put in after the UIRect.
  auto ui = [](const std::string& name, float x, float y, float w, float h, const std::string& graphic) {
    return R"({"name": ")" + name + R"(", "position": [)" + Num(x) + ", " + Num(y) +
           R"(], "components": [{"type": "UIRect", "size": [)" + Num(w) + ", " + Num(h) + "]}, " + graphic + "]}";
  };
  std::string canvas = R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
  canvas += ui("Bar", 0, 880, 1080, 160, R"({"type": "Image", "color": [0, 0, 0, 0.5]})");
  canvas += "," + ui("Title", 0, 880, 560, 140,
                     R"({"type": "Text", "text": "Level 12", "fontSize": 92, "outline": true, "outlineWidth": 7})");
  canvas += "," + ui("Coin", -455, 880, 96, 96, R"({"type": "Image", "sprite": "icons/coin"})");
  canvas += "," + ui("Coins", -300, 880, 220, 110, R"({"type": "Text", "text": "12500", "fontSize": 68, "outline": true})");
  canvas += "," + ui("Progress", 0, 740, 700, 60,
                     R"({"type": "Image", "sprite": "ui/bar_fill", "fillMethod": "Horizontal", "fillAmount": 0.6})");
  for (int i = 0; i < 3; ++i)
    canvas += "," + ui("Star" + std::to_string(i), -200.f + 200.f * float(i), 600, 150, 150,
                       R"({"type": "Image", "sprite": "ui/star_on"})");
  const char* buttons[] = {"ui/button_green", "ui/button_orange", "ui/button_red"};
  const char* labels[] = {"Next", "Watch", "Retry"};
  // Buttons are written out by hand because ui() cannot give an element children, and each needs
  // its label as one. They stand at y -500, -700 and -900.
  for (int i = 0; i < 3; ++i) {
    canvas += R"(, {"name": "B)" + std::to_string(i) + R"(", "position": [0, )" + Num(-500.f - 200.f * float(i)) +
              R"(], "components": [{"type": "UIRect", "size": [540, 174]}, {"type": "Image", "sprite": ")" +
              buttons[i] + R"("}, {"type": "Button"}], "children": [)" +
              ui("Label", 0, 8, 500, 150,
                 std::string(R"({"type": "Text", "text": ")") + labels[i] +
                     R"(", "fontSize": 84, "outline": true, "outlineWidth": 6})") +
              "]}";
  }
  canvas += "]}";
  return R"({"objects": [)" + objects + canvas + "]}";
}

// Holds what the drawing benchmarks share. Members are destroyed in reverse order, so the display,
// declared first, outlives everything drawn with it.
struct Level {
  eng::sdl::OffscreenDisplay display{kWidth, kHeight};
  eng::Runtime rt;
  std::unique_ptr<eng::sdl::SceneRenderer> renderer;
  std::vector<eng::Object*> drops;
  int tick = 0;

  Level() {
    rt.LoadSceneJson(LevelScene());
    // The world is stepped once here and not again: the benchmarks only move the drops and draw,
    // so no simulation is in the frame time.
    rt.Step(1);
    for (int i = 0; i < kDrops; ++i) drops.push_back(rt.Find("D" + std::to_string(i)));
    renderer = std::make_unique<eng::sdl::SceneRenderer>(display.renderer());
  }
  // Lets the renderer go first, while the display whose SDL renderer it was given still exists.
  ~Level() { renderer.reset(); }

  // The pool sloshes a little from frame to frame, so the liquid is built anew each time.
  void MoveDrops() {
    ++tick;
    for (int i = 0; i < kDrops; ++i) {
      // 30 columns by 10 rows. Drop 31 rests at x -4.1 and y -5.75, then shifts by up to 0.06 each
      // way. The spacing of 0.3 by 0.25 is below the radius of 0.32, so neighbours overlap into
      // one pool.
      float col = float(i % 30), row = float(i / 30);
      float wobble = std::sin(float(tick) * 0.1f + float(i) * 0.7f) * 0.06f;
      drops[std::size_t(i)]->SetPosition({-4.4f + col * 0.3f + wobble, -6.f + row * 0.25f - wobble, 0});
    }
  }

  void Draw() {
    renderer->Draw(rt.world(), display.View());
    display.Present();
  }
};

// Built on the first call and kept until the program ends. Each benchmark calls it before Measure,
// so the set-up is not timed, but a change one makes to the level stays for the next.
Level& TheLevel() {
  static Level level;
  return level;
}

// Mean seconds per frame, written by Measure and read by FrameRatios. Zero means that benchmark
// has not run.
double clearSeconds = 0, frameSeconds = 0, dryFrameSeconds = 0;

// Times the loop with its own clock, because a benchmark cannot read the library's results for
// another. The library may call a benchmark several times with growing iteration counts; each call
// overwrites the last value. The max avoids dividing by zero when no iteration ran.
template <class Fn>
void Measure(benchmark::State& state, double& seconds, Fn&& frame) {
  auto start = Clock::now();
  long n = 0;
  for (auto _ : state) {
    frame();
    ++n;
  }
  seconds = std::chrono::duration<double>(Clock::now() - start).count() / double(std::max(n, 1L));
}

// The floor for any frame at this size: one clear and one present on the same display.
void FrameClearAndPresentOnly(benchmark::State& state) {
  Level& l = TheLevel();
  Measure(state, clearSeconds, [&] {
    l.renderer->painter().Clear({0, 0, 0, 255});
    l.display.Present();
  });
}
BENCHMARK(FrameClearAndPresentOnly)->Unit(benchmark::kMillisecond);

void LevelFrame(benchmark::State& state) {
  Level& l = TheLevel();
  Measure(state, frameSeconds, [&] {
    l.MoveDrops();
    l.Draw();
  });
}
BENCHMARK(LevelFrame)->Unit(benchmark::kMillisecond);

// The drops still move here, so the liquid layer is the only difference from LevelFrame.
void LevelFrameWithoutLiquid(benchmark::State& state) {
  Level& l = TheLevel();
  auto* layer = l.rt.Get("Cam").GetComponent<eng::LiquidLayer>();
  layer->SetEnabled(false);
  Measure(state, dryFrameSeconds, [&] {
    l.MoveDrops();
    l.Draw();
  });
  // The level is shared, so the layer must be on again for whatever draws it next.
  layer->SetEnabled(true);
}
BENCHMARK(LevelFrameWithoutLiquid)->Unit(benchmark::kMillisecond);

void FrameRatios(benchmark::State& state) {
  // A benchmark has to run its loop, though nothing here needs timing.
  for (auto _ : state) benchmark::DoNotOptimize(frameSeconds);
  // With a name filter the clear or full frame may not have run; the ratios are then left out
  // instead of dividing by zero.
  if (clearSeconds <= 0 || frameSeconds <= 0) return;
  state.counters["frame_vs_clear"] = frameSeconds / clearSeconds;
  // With 2 ms for the clear, 10 ms for the frame and 7 ms without liquid, frame_vs_clear is 5 and
  // liquid_share is 0.3.
  state.counters["liquid_share"] = (frameSeconds - dryFrameSeconds) / frameSeconds;
  state.counters["frame_ms"] = frameSeconds * 1e3;
}
// Benchmarks run in the order they are registered, so this must stay below the three it reads
// from.
BENCHMARK(FrameRatios)->Iterations(1);

}  // namespace
