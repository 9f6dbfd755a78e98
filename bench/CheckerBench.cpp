// The level checker's full search, two workers side by side (the goal: every shipped level in
// well under a minute on two cores): the shipped level with the most pieces, every shipped level,
// and a level of five sliding pins where four release nothing and any order of them leads on.
// Counters: simulated game seconds per wall second and the plays simulated.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tools/levelcheck/LevelChecker.h"

namespace {

// Both Search and BM_CheckShippedLevels use this worker count, so their game_s_per_s figures can
// be compared.
constexpr int kJobs = 2;

// Builds the JSON text of one pin: the shared prefab with a position, a rotation and two
// MoveThePin fields set over it. The name is spliced in unescaped, so it must hold no quote or
// backslash. std::to_string writes six decimals, so -0.8f becomes -0.800000.
std::string Pin(const std::string& name, float x, float y, int rotation, int move, int checkpoint) {
  return R"({"prefab": "prefabs/pieces/Pin", "name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) + R"(], "rotation": )" + std::to_string(rotation) +
         R"(, "components": {"MoveThePin": {"CurrentMoveType": )" + std::to_string(move) +
         R"(, "Moveindexvalue": )" + std::to_string(checkpoint) + "}}}";
}

// Returns a scene with a single level, Five. The gate pin carries checkpoint 1, which exists as
// C1; the other four carry 100, which matches neither of the level's two checkpoints.
levelcheck::Source FivePins() {
  std::string pins = Pin("GatePin", -0.8f, -1.4f, 90, 0, 1);
  // The four pins stand in one column at x 0.8, with y at 6.8, 4.0, 1.2 and -1.6. Each adds its
  // own leading comma because the gate pin already opens the list.
  for (int i = 0; i < 4; ++i) pins += "," + Pin("Pin" + std::to_string(i + 1), 0.8f, 6.8f - 2.8f * float(i), 0, 3, 100);
  // The refs are paths made of object names, so renaming an object means changing its refs too. C0
  // ends at x -1.9 where C1 begins, and C1 ends at the exit, x 3.4. The pins' text is spliced in
  // last among the level's children.
  return {"", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 10}]},
    {"name": "Levels", "components": [{"type": "Levelshandler", "Alllevels": [{"ref": "Levels/Five"}]}],
     "children": [{"name": "Five", "active": false,
       "components": [{"type": "LevelData", "PlayerPosi": {"ref": "Levels/Five/PlayerPosi"}},
                      {"type": "Pointhandler", "Allpoints": [{"ref": "Levels/Five/C0"}, {"ref": "Levels/Five/C1"}]}],
       "children": [
         {"name": "PlayerPosi", "position": [-3.5, -3]},
         {"name": "Pins", "components": [{"type": "PinContrloller"}]},
         {"prefab": "prefabs/level/Checkpoint", "name": "C0",
          "children": [{"name": "W0", "position": [-3.5, -3]}, {"name": "W1", "position": [-1.9, -3]}]},
         {"prefab": "prefabs/level/Checkpoint", "name": "C1",
          "children": [{"name": "W0", "position": [-1.9, -3]}, {"name": "W1", "position": [3.4, -3]}]},
         {"prefab": "prefabs/level/Exit", "position": [3.4, -3]},
         )" + pins + R"(]}]},
    {"name": "CharacterHandler",
     "components": [{"type": "CharacterHandler", "AllPlayers": [{"asset": "prefabs/heroes/Hero1"}]}]}]})"};
}

// The shared body of the single-level benchmarks. The checker is made before the loop, so only
// Check is timed.
void Search(benchmark::State& state, const levelcheck::Source& source, int level) {
  levelcheck::CheckSettings settings;
  settings.jobs = kJobs;
  levelcheck::LevelChecker checker(source, settings);
  double simulated = 0;
  int plays = 0;
  for (auto _ : state) {
    // Check takes a list of levels, so a list of one gives its report at the front. The report is
    // copied out, as the returned list is gone after this statement.
    levelcheck::LevelReport r = checker.Check({level}).front();
    // After SkipWithError the benchmark loop must be left at once, hence the return; the counters
    // are then not set.
    if (!r.error.empty()) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    simulated += r.simulatedSeconds;
    plays += r.simulations;
  }
  // The sums run over all iterations. kIsRate divides by the elapsed time, which is wall time
  // because the benchmarks are registered with UseRealTime; kAvgIterations divides by the
  // iterations, so 1200 plays in 3 iterations show as 400.
  state.counters["game_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["plays"] = benchmark::Counter(plays, benchmark::Counter::kAvgIterations);
}

void BM_CheckLargestShippedLevel(benchmark::State& state) {
  levelcheck::LevelChecker checker;
  std::string error;
  int count = checker.CountLevels(error);
  if (count == 0) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Level numbers start at 1. The strict comparison below keeps the earliest level on a tie.
  int largest = 1;
  size_t most = 0;
  levelcheck::LevelScenes scenes({});
  for (int level = 1; level <= count; ++level) {
    // One simulation per level is enough to learn its piece count. It runs before the timed loop
    // in Search, so the choice of level costs the result nothing.
    levelcheck::Play first = levelcheck::Simulate({}, level, {}, {}, scenes.For(level));
    if (first.pieces.size() > most) most = first.pieces.size(), largest = level;
  }
  state.SetLabel("level " + std::to_string(largest) + ", " + std::to_string(most) + " pieces");
  Search(state, {}, largest);
}
// By default the library counts the CPU time of the calling thread alone, which would leave out
// work done on other threads; wall time includes it.
BENCHMARK(BM_CheckLargestShippedLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every shipped level, as the test of the level set's rules checks them in CI on two cores.
void BM_CheckShippedLevels(benchmark::State& state) {
  levelcheck::CheckSettings settings;
  settings.jobs = kJobs;
  levelcheck::LevelChecker checker({}, settings);
  std::string error;
  int count = checker.CountLevels(error);
  if (count == 0) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<int> levels;
  for (int level = 1; level <= count; ++level) levels.push_back(level);
  double simulated = 0;
  int plays = 0;
  for (auto _ : state) {
    // One iteration checks the whole set in a single call, so the workers have all the levels to
    // share. A single failing level skips the benchmark.
    for (const levelcheck::LevelReport& r : checker.Check(levels)) {
      if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
      }
      simulated += r.simulatedSeconds;
      plays += r.simulations;
    }
  }
  state.SetLabel(std::to_string(count) + " levels");
  state.counters["game_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["plays"] = benchmark::Counter(plays, benchmark::Counter::kAvgIterations);
}
// Fixed at one pass over the set, so the plays counter is the plain total of that pass.
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Level 1 is the only entry in the built scene's Alllevels.
void BM_CheckFivePinLevel(benchmark::State& state) { Search(state, FivePins(), 1); }
BENCHMARK(BM_CheckFivePinLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
