/*
 * Writes small scene and prefab files to a temporary folder and loads them through a Runtime, to
 * check how instances, overrides and references come out and how a load fails. Each test makes its
 * own Runtime over the fixture's folder. Loading directly on the Runtime happens at once and
 * throws on an error, while a load asked of scenes() is carried out by later calls of Step().
 * Recorder components write to a journal the tests share, so it is cleared before each test and
 * again before a load that must leave it empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/Recorder.h"

using eng::LoadError;
using eng::Runtime;
using test::Journal;
using test::Recorder;

namespace {

class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    root = std::filesystem::temp_directory_path() /
           ("pe_scenes_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    // The position in this list is the build number: Start is 0 and Game is 1.
    Write("scenes/build.json", R"({"scenes": ["Start", "Game"]})");
    Write("prefabs/Pin.json", R"({"name": "Pin", "components": [{"type": "Recorder", "label": "pin",
      "target": {"ref": "Handle"}}], "children": [{"name": "Handle"}]})");
    Write("scenes/Start.json", R"({"objects": [{"name": "S", "components": [{"type": "Recorder", "label": "S"}]}]})");
    // Pin1 changes the label, the position and its Handle, while Pin2 leaves the prefab as it is,
    // so a change that leaked from one instance to the other would show.
    Write("scenes/Game.json", R"({"objects": [{"name": "Level", "children": [
      {"prefab": "prefabs/Pin", "name": "Pin1", "position": [1, 2],
       "components": {"Recorder": {"label": "first"}}, "overrides": {"Handle": {"active": false}}},
      {"prefab": "prefabs/Pin", "name": "Pin2"}]},
      {"name": "Spawner", "components": [{"type": "Recorder", "label": "spawn", "target": {"asset": "prefabs/Pin"}}]}]})");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
  // The Runtime is returned as a temporary and so is built straight in the caller's variable, with
  // no copy or move.
  Runtime Make() { return Runtime(eng::RuntimeOptions{root}); }

  std::filesystem::path root;
};

TEST_F(SceneFiles, PrefabInstancesTakeOverridesAndKeepReferencesInsideThemselves) {
  Runtime rt = Make();
  rt.LoadScene("Game");
  Recorder& pin1 = rt.Get<Recorder>("Level/Pin1");
  EXPECT_EQ(pin1.label, "first");
  EXPECT_EQ(pin1.target.get(), rt.Find("Level/Pin1/Handle"));
  EXPECT_FALSE(rt.Get("Level/Pin1/Handle").activeSelf());
  EXPECT_EQ(rt.Get("Level/Pin1").position().x, 1);
  EXPECT_EQ(rt.Get<Recorder>("Level/Pin2").target.get(), rt.Find("Level/Pin2/Handle"));
  // An asset reference is a template that never runs, copied by instantiating it.
  Recorder& spawner = rt.Get<Recorder>("Spawner");
  ASSERT_TRUE(spawner.target);
  EXPECT_FALSE(spawner.target->activeInHierarchy());
  eng::Object* copy = rt.world().Instantiate(*spawner.target);
  EXPECT_EQ(copy->GetComponent<Recorder>()->target.get(), copy->Find("Handle"));
  // Pin1 is not counted because its label was overridden to "first". A third entry would mean that
  // the template itself had been started.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "pin.created"), 2);  // Pin2 and the copy
}

TEST_F(SceneFiles, LoadByBuildNumberAtTheEndOfTheFrame) {
  Runtime rt = Make();
  rt.scenes().LoadScene(0);
  // The call above only asks for the scene; nothing of it exists until a frame has run.
  EXPECT_EQ(rt.Find("S"), nullptr);
  rt.Step();
  EXPECT_NE(rt.Find("S"), nullptr);
  EXPECT_EQ(rt.scenes().activeScene(), "Start");
  EXPECT_EQ(rt.scenes().activeBuildIndex(), 0);
}

TEST_F(SceneFiles, AsyncLoadReportsProgressOverSeveralFramesThenFiresTheLoadedEvent) {
  Runtime rt = Make();
  rt.LoadScene("Start");
  std::vector<std::string> loaded;
  // Registered after Start has loaded, so the list should hold Game alone.
  rt.scenes().OnSceneLoaded([&](const std::string& n) { loaded.push_back(n); });
  auto op = rt.scenes().LoadSceneAsync("Game");
  std::vector<float> progress;
  // Progress is read after each step, so the last value is taken once the load is done and must be
  // exactly 1. The loop has no other way out: a load that never finishes would hang here.
  while (!op->isDone()) {
    rt.Step();
    progress.push_back(op->progress());
  }
  EXPECT_GE(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 1.f);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Game"}));
  EXPECT_EQ(rt.Find("S"), nullptr);
  EXPECT_NE(rt.Find("Level/Pin1"), nullptr);
}

// The name is used as the scene's file name too, and is looked for in the message.
struct BadScene {
  const char* name;
  const char* text;
  const char* message;  // part of the one message
};

TEST_F(SceneFiles, EachKindOfLoadErrorStopsTheLoadWithOneMessageNamingFileAndPath) {
  const BadScene cases[] = {
      {"UnknownComponent", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
       "A/B: unknown component \"Nope\""},
      {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "labl": "x"}]}]})",
       "A: Recorder: unknown field \"labl\""},
      {"WrongType", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": 3}]}]})",
       "A: Recorder: label: expected a string"},
      {"Unresolved", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "target": {"ref": "A/Gone"}}]}]})",
       "A: Recorder.target: no object at \"A/Gone\""},
      {"MissingPrefab", R"({"objects": [{"prefab": "prefabs/Gone", "name": "P"}]})", "prefabs/Gone.json: cannot open"},
      {"Malformed", R"({"objects": [{"name": "A",]})", "malformed JSON"},
  };
  for (const BadScene& c : cases) {
    Write(std::string("scenes/") + c.name + ".json", c.text);
    Runtime rt = Make();
    rt.LoadScene("Start");
    Journal().clear();
    try {
      rt.LoadScene(c.name);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
      // For MissingPrefab the message starts with the prefab's file; the scene's own name comes
      // from the "used by" part after it.
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << "names the file: " << e.what();
    }
    EXPECT_TRUE(Journal().empty()) << c.name << ": nothing of the half-built scene ran";
    EXPECT_NE(rt.Find("S"), nullptr) << c.name << ": the current scene is kept";
  }
  Runtime rt = Make();
  rt.LoadScene("Start");
  // Capture starts once Start has loaded, so the count covers the refused load alone. Asked
  // through scenes(), the error does not reach the caller but is logged, as one line.
  // Malformed.json is still there from the loop above.
  eng::ScopedLogCapture log;
  rt.scenes().LoadScene("Malformed");
  rt.Step();
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(rt.Find("S"), nullptr);
}

}  // namespace
