// The heaviest liquid level, LavaSmoke, played headless from its first frame: the pour from the
// source, then the drain pin four seconds in, the floor pin six seconds later, fourteen seconds
// of game time in all; and the heaviest creature level, Level21, the same way: lava poured on a
// swimming shark, then the gate. The whole game runs (hero, pins and their animators, camera,
// drops, the receiving surface). Box2D's share is measured by recording every call the engine
// makes to its Box2D world in one run and making the same calls, in the same order, on a bare
// Box2D world: the same bodies with the same settings, stepped alike, which must end where the
// game's world ends. Reported: game seconds per wall second (real-time factor) of both, their
// ratio, and the cost per physics step.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsTrace.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "game/core/StoreManager.h"
#include "game/hazards/Createwater.h"
#include "game/pieces/MoveThePin.h"

namespace {

constexpr float kStep = 0.02f;    // one frame per physics step, so both worlds step alike
constexpr int kSteps = 699;       // 14 s after the first frame
constexpr int kFirstPin = 199;    // 4 s in: the pour has fallen and settles
constexpr int kSecondPin = 499;   // 6 s later
// A level, its drop source and the two pins pulled.
struct LevelRun {
  const char* level;
  const char* source;
  const char* first;
  const char* second;
  const char* dropTag = "Lava";
};
constexpr LevelRun kLiquid{"LavaSmoke", "Source", "DrainPin", "GatePin"};
constexpr LevelRun kCreatures{"Level21", "Spout", "LavaPin", "GatePin"};

std::string Scene(const LevelRun& run) {
  const std::string level = run.level;
  return R"({"objects": [
    {"name": "SoundManager", "prefab": "prefabs/SoundManager"},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20],
     "components": [{"type": "Camera", "orthographicSize": 10},
       {"type": "Camfollow", "Zoffsetvalue": 20, "Cameraorthographicsizevalue": 10,
        "Thiscamera": {"ref": "Main Camera"}, "Meshforlavaparticle": {"ref": "Main Camera/LiquidMesh"},
        "Lavasmokemat": "lava", "AcidMat": "acid", "Water": "water", "Yvalue": 3},
       {"type": "LiquidLayer", "tags": ["Lava", "water"], "mesh": {"ref": "Main Camera/LiquidMesh"}}],
     "children": [{"name": "LiquidMesh", "components": [{"type": "MeshRenderer", "enabled": false,
                                                         "materials": ["lava"]}]}]},
    {"name": "Levels", "components": [{"type": "Levelshandler", "Alllevels": [{"ref": "Levels/)" +
         level + R"("}]}], "children": [{"prefab": "levels/)" + level + R"(", "active": false}]},
    {"name": "CharacterHandler", "components": [{"type": "CharacterHandler",
        "AllPlayers": [{"asset": "prefabs/heroes/Hero1"}]}]}]})";
}

// The game's run. The first frame (scene start) is not timed; each later frame holds exactly
// one physics step.
class Ours {
 public:
  Ours(int drops, const LevelRun& run, eng::PhysicsTrace* trace = nullptr) : run_(run) {
    StoreManager::Characterselected = 1;
    rt_ = std::make_unique<eng::Runtime>();
    if (trace) physics().SetTrace(trace);
    rt_->LoadSceneJson(Scene(run));
    rt_->Get<Createwater>(std::string("Levels/") + run.level + "/" + run.source).LiquidCount = drops;
    rt_->Step(1, kStep);
  }

  // An accepted swipe on the pin, as its touch handling makes it (the tests swipe for real).
  void Pull(const char* pin) {
    auto& p = rt_->Get<MoveThePin>(std::string("Levels/") + run_.level + "/" + pin);
    p.isMouseDown = true;
    p.CheckLockAndMove();
  }

  // The pour, the first pin four seconds in, the second six seconds later.
  void Run() {
    for (int step = 0; step < kSteps; ++step) {
      if (step == kFirstPin) Pull(run_.first);
      if (step == kSecondPin) Pull(run_.second);
      rt_->Step(1, kStep);
    }
  }

  eng::World& world() { return rt_->world(); }
  eng::PhysicsWorld2D& physics() { return *eng::PhysicsWorld2D::Of(rt_->world()); }
  int Asleep() {
    int n = 0;
    for (auto& root : world().roots())
      for (auto* rb : root->GetComponentsInChildren<eng::Rigidbody2D>())
        n += rb->bodyType == eng::BodyType::Dynamic && rb->inWorld() && rb->IsSleeping();
    return n;
  }
  int DropsLeft() { return int(world().FindAllWithTag(run_.dropTag).size()); }

 private:
  LevelRun run_;
  std::unique_ptr<eng::Prefs> prefs_ = eng::Prefs::OpenInMemory();
  eng::ScopedPrefs usingPrefs_{*prefs_};
  std::unique_ptr<eng::Runtime> rt_;
};

// The same Box2D calls on a bare Box2D world; the first frame's calls are made at once.
struct Bare {
  explicit Bare(const eng::PhysicsTrace& trace) : replay(trace) { replay.Run(1); }
  void Run() { replay.Run(kSteps); }
  eng::PhysicsReplay replay;
};

eng::PhysicsTrace Record(int drops, const LevelRun& run) {
  eng::PhysicsTrace trace;
  Ours ours(drops, run, &trace);
  ours.Run();
  ours.physics().SetTrace(nullptr);
  return trace;
}

// The largest distance between a body of the game's world and the same body of the bare one;
// infinite when they hold different numbers of bodies.
double PlaceError(const std::vector<eng::Vec2>& ours, const std::vector<b2Vec2>& bare) {
  if (ours.size() != bare.size()) return INFINITY;
  double worst = 0;
  for (size_t i = 0; i < ours.size(); ++i)
    worst = std::max(worst, double(std::hypot(ours[i].x - bare[i].x, ours[i].y - bare[i].y)));
  return worst;
}
constexpr double kPlaceTolerance = 1e-3;  // world units

using Clock = std::chrono::steady_clock;

void LiquidLevelOurs(benchmark::State& state) {
  int drops = int(state.range(0));
  double wall = 0, asleep = 0, left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto ours = std::make_unique<Ours>(drops, kLiquid);
    state.ResumeTiming();
    auto t0 = Clock::now();
    ours->Run();
    wall += std::chrono::duration<double>(Clock::now() - t0).count();
    state.PauseTiming();
    asleep = ours->Asleep();
    left = ours->DropsLeft();
    ours.reset();
    state.ResumeTiming();
  }
  double steps = double(state.iterations()) * kSteps;
  state.counters["us_per_step"] = wall / steps * 1e6;
  state.counters["realtime_factor"] = steps * kStep / wall;
  state.counters["drops_left"] = left;
  state.counters["asleep_at_end"] = asleep;
}
BENCHMARK(LiquidLevelOurs)->Arg(30)->Arg(60)->Arg(90)->Unit(benchmark::kMillisecond);

void LiquidLevelBareBox2D(benchmark::State& state) {
  eng::PhysicsTrace trace = Record(int(state.range(0)), kLiquid);
  double wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto bare = std::make_unique<Bare>(trace);
    state.ResumeTiming();
    auto t0 = Clock::now();
    bare->Run();
    wall += std::chrono::duration<double>(Clock::now() - t0).count();
    state.PauseTiming();
    bare.reset();
    state.ResumeTiming();
  }
  double steps = double(state.iterations()) * kSteps;
  state.counters["us_per_step"] = wall / steps * 1e6;
  state.counters["realtime_factor"] = steps * kStep / wall;
}
BENCHMARK(LiquidLevelBareBox2D)->Arg(30)->Arg(60)->Arg(90)->Unit(benchmark::kMillisecond);

// Both in each iteration, so machine noise hits them alike; both worlds must end alike.
void OursOverBare(benchmark::State& state, const LevelRun& run) {
  int drops = int(state.range(0));
  eng::PhysicsTrace trace = Record(drops, run);
  double ours = 0, bare = 0, error = 0, bodies = 0, bestOurs = INFINITY, bestBare = INFINITY;
  for (auto _ : state) {
    Bare b(trace);
    auto t0 = Clock::now();
    b.Run();
    double tb = std::chrono::duration<double>(Clock::now() - t0).count();
    Ours o(drops, run);
    t0 = Clock::now();
    o.Run();
    double to = std::chrono::duration<double>(Clock::now() - t0).count();
    bare += tb;
    ours += to;
    bestBare = std::min(bestBare, tb);
    bestOurs = std::min(bestOurs, to);
    std::vector<eng::Vec2> places = o.physics().BodyPlaces();
    error = std::max(error, PlaceError(places, eng::BodyPlaces(b.replay.world)));
    bodies = double(places.size());
  }
  if (!(error <= kPlaceTolerance)) state.SkipWithError("the bare Box2D world did not end where the game's did");
  double steps = double(state.iterations()) * kSteps;
  state.counters["ours_us_per_step"] = ours / steps * 1e6;
  state.counters["bare_us_per_step"] = bare / steps * 1e6;
  state.counters["ours_realtime_factor"] = steps * kStep / ours;
  state.counters["bare_realtime_factor"] = steps * kStep / bare;
  state.counters["ratio"] = ours / bare;
  // The fastest run of each: the one the shared machine disturbed least.
  state.counters["ratio_best"] = bestOurs / bestBare;
  state.counters["bodies_at_end"] = bodies;
  state.counters["place_error"] = error;
}

void LiquidLevelOursOverBare(benchmark::State& state) { OursOverBare(state, kLiquid); }
BENCHMARK(LiquidLevelOursOverBare)->Arg(30)->Arg(60)->Arg(90)->Unit(benchmark::kMillisecond)->Iterations(20);

// The creature level: the shark is a kinematic trigger driven along its path.
void CreatureLevelOursOverBare(benchmark::State& state) { OursOverBare(state, kCreatures); }
BENCHMARK(CreatureLevelOursOverBare)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
