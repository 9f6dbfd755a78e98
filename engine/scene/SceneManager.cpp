/*
 * Switches the world between scenes, at once or at the end of a frame. Every path ends in Swap,
 * which unloads the old scene, adopts the new roots and then tells the listeners. LoadScene only
 * records a name, and LoadSceneAsync queues an operation; both wait for EndOfFrame, which must be
 * called each frame for them to progress. Building comes before Swap, so a LoadError while reading
 * or building leaves the current scene standing.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

AsyncLoad::AsyncLoad() = default;
AsyncLoad::~AsyncLoad() = default;

SceneManager::SceneManager(World& world, std::filesystem::path contentRoot)
    : world_(world), loader_(world, std::move(contentRoot)) {
  std::filesystem::path build = loader_.root() / "scenes" / "build.json";
  // Without this file the build list stays empty, and loading by number logs an error for every
  // index.
  if (std::filesystem::exists(build)) {
    nlohmann::json doc = loader_.ReadJson("scenes/build");
    if (!doc.contains("scenes") || !doc["scenes"].is_array())
      throw LoadError(build.string() + ": expected {\"scenes\": [names...]}");
    for (auto& n : doc["scenes"]) {
      if (!n.is_string()) throw LoadError(build.string() + ": scene names must be strings");
      buildList_.push_back(n.get<std::string>());
    }
  }
}

SceneManager& SceneManager::Get() {
  SceneManager* s = World::Current().Get<SceneManager>();
  if (!s) throw std::logic_error("no scene manager in this world");
  return *s;
}

std::string SceneManager::SceneFile(const std::string& name) const { return "scenes/" + name; }

// The first match wins if a name is listed twice; -1 means the scene is not in the list.
int SceneManager::BuildIndexOf(const std::string& name) const {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  return it == buildList_.end() ? -1 : int(it - buildList_.begin());
}

int SceneManager::activeBuildIndex() const { return BuildIndexOf(active_); }

// A later call in the same frame replaces an earlier one, and an empty name counts as no request.
void SceneManager::LoadScene(const std::string& name) { pending_ = name; }

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
    LogError("scene: no scene at build number " + std::to_string(buildIndex));
    return;
  }
  LoadScene(buildList_[buildIndex]);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene_ = name;
  async_.push_back(op);
  return op;
}

void SceneManager::LoadNow(const std::string& name) { Swap(name, loader_.BuildScene(SceneFile(name))); }

void SceneManager::LoadJsonNow(const nlohmann::json& doc, const std::string& name) {
  Swap(name, loader_.BuildSceneFromJson(doc, name));
}

void SceneManager::Swap(const std::string& name, std::vector<std::unique_ptr<Object>> roots) {
  world_.UnloadScene();
  active_ = name;
  // Every root is adopted before any component starts; starts run at the next frame.
  for (auto& r : roots) world_.Adopt(std::move(r));
  // Iterates a copy, since a listener may register another and reallocate listeners_; one added
  // now first hears of the next load.
  auto listeners = listeners_;
  for (auto& l : listeners)
    if (!l.owned || l.owner) l.fn(name);
  std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
}

void SceneManager::OnSceneLoaded(Component& owner, std::function<void(const std::string&)> fn) {
  listeners_.push_back({true, &owner, std::move(fn)});
}

void SceneManager::OnSceneLoaded(std::function<void(const std::string&)> fn) {
  listeners_.push_back({false, nullptr, std::move(fn)});
}

void SceneManager::EndOfFrame() {
  if (!pending_.empty()) {
    std::string name = std::move(pending_);
    // Cleared before loading, so a failed load is not retried and a LoadScene made by a listener
    // survives to the next frame.
    pending_.clear();
    try {
      LoadNow(name);
    } catch (const LoadError& e) {
      LogError(std::string("scene: ") + e.what());
    }
  }
  // One stage per frame, so a loading page can show the progress.
  auto ops = async_;
  // An operation reports 0.3, 0.6 and 0.9 on successive calls, then swaps on the fourth.
  for (auto& op : ops) {
    try {
      switch (op->stage_++) {
        case 0:
          op->doc_ = std::make_unique<nlohmann::json>(loader_.ReadJson(SceneFile(op->scene_)));
          op->progress_ = 0.3f;
          break;
        case 1:
          op->roots_ = loader_.BuildSceneFromJson(*op->doc_, (loader_.root() / (SceneFile(op->scene_) + ".json")).string());
          op->progress_ = 0.6f;
          break;
        case 2:
          op->progress_ = 0.9f;
          break;
        default:
          op->progress_ = 1.f;
          // Set before Swap, so listeners already see the operation as finished.
          op->done_ = true;
          Swap(op->scene_, std::move(op->roots_));
          break;
      }
    } catch (const LoadError& e) {
      LogError(std::string("scene: ") + e.what());
      // A failed operation is also done, which gets it erased below.
      op->failed_ = op->done_ = true;
    }
  }
  std::erase_if(async_, [](auto& op) { return op->done_; });
}

}  // namespace eng
