// Every content file the game ships loads through the engine: a scene, prefab, level,
// animation or material that fails to load would only show up when a player reaches it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ContentLoader.h"
#include "tests/support/InMemoryPrefs.h"

namespace {

namespace fs = std::filesystem;

// The JSON files under `folder` of the content root, as names without the extension relative to
// the root ("prefabs/level/WallSand"), sorted so failures read the same on every run.
std::vector<std::string> JsonFiles(const fs::path& root, const std::string& folder, bool recursive) {
  std::vector<std::string> out;
  fs::path dir = root / folder;
  if (!fs::exists(dir)) return out;
  auto add = [&](const fs::directory_entry& e) {
    if (e.is_regular_file() && e.path().extension() == ".json")
      out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
  };
  if (recursive)
    for (auto& e : fs::recursive_directory_iterator(dir)) add(e);
  else
    for (auto& e : fs::directory_iterator(dir)) add(e);
  std::sort(out.begin(), out.end());
  return out;
}

std::string Stem(const std::string& name) { return fs::path(name).filename().string(); }

TEST(ContentFiles, EverySceneLevelPrefabAnimationAndMaterialLoads) {
  test::InMemoryPrefs store;
  eng::Runtime rt;
  eng::ContentLoader& loader = rt.scenes().loader();
  fs::path root = loader.root();
  std::vector<std::string> failures;
  auto attempt = [&](const std::string& what, auto&& load) {
    try {
      load();
    } catch (const std::exception& e) {
      failures.push_back(what + ": " + e.what());
    }
  };

  std::vector<std::string> scenes = JsonFiles(root, "scenes", false);
  std::erase(scenes, "scenes/build");
  for (auto& s : scenes) attempt(s, [&] { loader.BuildScene(s); });
  for (auto& p : JsonFiles(root, "prefabs", true)) attempt(p, [&] { loader.Template(p); });
  for (auto& l : JsonFiles(root, "levels", false)) attempt(l, [&] { loader.Template(l); });
  eng::AnimationLibrary animations(root);
  for (auto& c : JsonFiles(root, "animations", false))
    attempt(c, [&] { animations.Controller(Stem(c)); });
  for (auto& c : JsonFiles(root, "animations/clips", false))
    attempt(c, [&] { animations.Clip(Stem(c)); });
  for (auto& m : JsonFiles(root, "materials", false))
    attempt(m, [&] { eng::Materials::Of(rt.world()).Get(Stem(m)); });

  for (auto& f : failures) ADD_FAILURE() << f;
  EXPECT_FALSE(scenes.empty());
  EXPECT_FALSE(JsonFiles(root, "levels", false).empty());
}

TEST(ContentFiles, EverySceneOfTheBuildListHasItsFile) {
  eng::Runtime rt;
  const auto& list = rt.scenes().buildList();
  for (auto& name : list)
    EXPECT_TRUE(fs::exists(rt.scenes().loader().root() / "scenes" / (name + ".json"))) << name;
  EXPECT_NE(std::find(list.begin(), list.end(), "Game"), list.end());
}

}  // namespace
