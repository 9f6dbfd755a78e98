// The level scene "Game": loading it with all its levels until the hero stands on its start
// marker, against reading and parsing the same content files alone; and the cost of a frame of
// a level with the hero walking, against a frame of an empty scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildInfo.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "bench/LevelSession.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/Display.h"
#include "engine/sdl/SceneRenderer.h"
#include "game/core/StoreManager.h"
#include "game/level/Playercontroller.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = eng::build::kContentDir;

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str());
}

// Every file the scene pulls in: prefabs and levels named by "prefab" or "asset", the animator
// controllers and their clips, and the materials of the camera.
std::vector<fs::path> FilesOfTheScene(const std::string& scene) {
  std::set<fs::path> files;
  std::vector<fs::path> todo = {kContent / "scenes" / (scene + ".json")};
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      for (auto& [key, v] : j.items()) {
        if ((key == "prefab" || key == "asset") && v.is_string())
          todo.push_back(kContent / (v.get<std::string>() + ".json"));
        if (key == "controller" && v.is_string()) {
          fs::path c = kContent / "animations" / (v.get<std::string>() + ".json");
          todo.push_back(c);
          for (auto& s : ReadJson(c)["states"])
            if (s["clip"].is_string())
              todo.push_back(kContent / "animations" / "clips" / (s["clip"].get<std::string>() + ".json"));
        }
        visit(v);
      }
    } else if (j.is_array()) {
      for (auto& v : j) visit(v);
    }
  };
  while (!todo.empty()) {
    fs::path f = todo.back();
    todo.pop_back();
    if (!files.insert(f).second || f.parent_path().filename() == "clips") continue;
    visit(ReadJson(f));
  }
  for (const char* m : {"lava", "acid", "water"}) files.insert(kContent / "materials" / (std::string(m) + ".json"));
  return {files.begin(), files.end()};
}

// Reads and parses every file, as the reference the loads are held against.
std::size_t ParseAll(const std::vector<fs::path>& files) {
  std::size_t n = 0;
  for (auto& f : files) n += ReadJson(f).size();
  return n;
}

using Session = bench::LevelSession;

// The files' parse timed beside each iteration (outside the benchmark's own clock), so that a load
// and the parse it is held against are measured at the same moments of one run: on a shared
// machine either can be twice as slow a minute later.
class BesideTheParse {
 public:
  BesideTheParse() : files_(FilesOfTheScene("Game")) {}
  using Clock = std::chrono::steady_clock;
  void Timed(Clock::duration d) { timed_ += d; }
  void TimeTheParse() {
    auto start = Clock::now();
    benchmark::DoNotOptimize(ParseAll(files_));
    parse_ += Clock::now() - start;
  }
  void Report(benchmark::State& state) const {
    if (parse_.count() > 0) state.counters["vs_parse"] = double(timed_.count()) / double(parse_.count());
  }

 private:
  std::vector<fs::path> files_;
  Clock::duration timed_{}, parse_{};
};

// A fresh runtime each time, so nothing of the last load is cached.
void LoadGameUntilTheHeroStands(benchmark::State& state) {
  Session session(1);
  BesideTheParse beside;
  for (auto _ : state) {
    state.PauseTiming();
    beside.TimeTheParse();
    auto rt = std::make_unique<eng::Runtime>();
    state.ResumeTiming();
    auto start = BesideTheParse::Clock::now();
    rt->LoadScene("Game");
    while (!Playercontroller::Obj) rt->Step(1);
    benchmark::DoNotOptimize(Playercontroller::Obj->object().position());
    beside.Timed(BesideTheParse::Clock::now() - start);
    state.PauseTiming();
    rt.reset();
    state.ResumeTiming();
  }
  state.counters["files"] = double(FilesOfTheScene("Game").size());
  beside.Report(state);
}
BENCHMARK(LoadGameUntilTheHeroStands)->Unit(benchmark::kMillisecond);

// Timed: a new runtime, the level scene loaded until the hero stands, and its first frame drawn;
// the runtime goes untimed (the caller resumes the timing).
void LoadGameAndDrawItsFirstFrame(benchmark::State& state, eng::sdl::SceneRenderer& renderer,
                                  eng::sdl::OffscreenDisplay& display, BesideTheParse& beside) {
  auto start = BesideTheParse::Clock::now();
  auto rt = std::make_unique<eng::Runtime>();
  rt->LoadScene("Game");
  while (!Playercontroller::Obj) rt->Step(1);
  renderer.Draw(rt->world(), display.View());
  display.Present();
  beside.Timed(BesideTheParse::Clock::now() - start);
  state.PauseTiming();
  rt.reset();
}

// What a player waits for the first time the level scene opens: the runtime made, the scene
// loaded until the hero stands, and its first frame drawn (software renderer, 540 x 960, a
// picture cache that has seen nothing yet, as after the start-up scene's own pictures).
void FirstLoadOfGameWithItsFirstDraw(benchmark::State& state) {
  Session session(1);
  eng::sdl::OffscreenDisplay display(540, 960);
  BesideTheParse beside;
  for (auto _ : state) {
    state.PauseTiming();
    beside.TimeTheParse();
    auto renderer = std::make_unique<eng::sdl::SceneRenderer>(display.renderer());
    state.ResumeTiming();
    LoadGameAndDrawItsFirstFrame(state, *renderer, display, beside);
    renderer.reset();
    state.ResumeTiming();
  }
  beside.Report(state);
}
BENCHMARK(FirstLoadOfGameWithItsFirstDraw)->Unit(benchmark::kMillisecond);

// The same, as a player comes to it: from the menu, whose pictures (the backdrop, the round
// buttons) the painter has already drawn.
void FirstLoadOfGameAfterTheMenu(benchmark::State& state) {
  Session session(1);
  eng::sdl::OffscreenDisplay display(540, 960);
  BesideTheParse beside;
  for (auto _ : state) {
    state.PauseTiming();
    auto renderer = std::make_unique<eng::sdl::SceneRenderer>(display.renderer());
    {
      eng::Runtime menu;
      menu.LoadScene("Menu");
      for (int i = 0; i < 30; ++i) {
        menu.Step(1);
        renderer->Draw(menu.world(), display.View());
      }
      renderer->painter().FinishRasterising();
    }
    beside.TimeTheParse();
    state.ResumeTiming();
    LoadGameAndDrawItsFirstFrame(state, *renderer, display, beside);
    renderer.reset();
    state.ResumeTiming();
  }
  beside.Report(state);
}
BENCHMARK(FirstLoadOfGameAfterTheMenu)->Unit(benchmark::kMillisecond);

// A retry: the scene loads again in the same runtime, whose prefabs are already built.
void ReloadGameUntilTheHeroStands(benchmark::State& state) {
  Session session(1);
  eng::Runtime rt;
  rt.LoadScene("Game");
  for (auto _ : state) {
    rt.LoadScene("Game");
    while (!Playercontroller::Obj) rt.Step(1);
    benchmark::DoNotOptimize(Playercontroller::Obj->object().position());
  }
}
BENCHMARK(ReloadGameUntilTheHeroStands)->Unit(benchmark::kMillisecond);

void ParseTheGameFilesOnly(benchmark::State& state) {
  std::vector<fs::path> files = FilesOfTheScene("Game");
  for (auto _ : state) benchmark::DoNotOptimize(ParseAll(files));
  state.counters["files"] = double(files.size());
}
BENCHMARK(ParseTheGameFilesOnly)->Unit(benchmark::kMillisecond);

// Level 2 walks at the checkpoint's speed on every walk; the hero is sent back along
// checkpoint 0 whenever it stops, so every frame has it walking.
void LevelFrameWithTheHeroWalking(benchmark::State& state) {
  Session session(2);
  eng::Runtime rt;
  rt.LoadScene("Game");
  rt.StepUntil([] { return Playercontroller::Obj && Playercontroller::Obj->Movetonextpoint; }, 2.f);
  for (auto _ : state) {
    Playercontroller* hero = Playercontroller::Obj.get();
    if (!hero->Movetonextpoint) hero->Movetonextpointfunc(0);
    rt.world().Frame(eng::Time::kFixedDeltaTime);  // one physics step a frame
  }
  state.counters["components"] = double(rt.world().LiveComponentCount());
}
BENCHMARK(LevelFrameWithTheHeroWalking)->Unit(benchmark::kMicrosecond);

void EmptySceneFrame(benchmark::State& state) {
  Session session(1);
  eng::Runtime rt;
  rt.LoadSceneJson(R"({"objects": []})");
  for (auto _ : state) rt.world().Frame(eng::Time::kFixedDeltaTime);
}
BENCHMARK(EmptySceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
