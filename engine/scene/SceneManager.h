#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Service.h"
#include "engine/scene/ContentLoader.h"

namespace eng {

class Component;
class World;

// An asynchronous scene load: progress climbs to 0.9 while the scene is read and built, and
// reaches 1 when it has replaced the current scene.
class AsyncLoad {
 public:
  AsyncLoad();
  ~AsyncLoad();
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  const std::string& scene() const { return scene_; }

 private:
  friend class SceneManager;
  std::string scene_;
  float progress_ = 0;
  int stage_ = 0;
  bool done_ = false, failed_ = false;
  std::unique_ptr<nlohmann::json> doc_;  // the file while it is being built
  std::vector<std::unique_ptr<Object>> roots_;
};

// Loads scenes by name or build number, one at a time, replacing the current scene; objects
// marked to survive loads are kept.
class SceneManager : public Service {
 public:
  SceneManager(World& world, std::filesystem::path contentRoot);
  static SceneManager& Get();

  // Replaces the scene at the end of this frame. A scene that fails to load leaves the current
  // one running and logs one message.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  // Replaces the scene at once; throws LoadError. For tools and tests.
  void LoadNow(const std::string& name);
  void LoadJsonNow(const nlohmann::json& doc, const std::string& name);

  const std::string& activeScene() const { return active_; }
  int activeBuildIndex() const;
  int BuildIndexOf(const std::string& name) const;
  const std::vector<std::string>& buildList() const { return buildList_; }

  // Called after each scene has loaded, with its name; dies with `owner`.
  void OnSceneLoaded(Component& owner, std::function<void(const std::string&)> fn);
  void OnSceneLoaded(std::function<void(const std::string&)> fn);

  ContentLoader& loader() { return loader_; }
  void EndOfFrame() override;

 private:
  void Swap(const std::string& name, std::vector<std::unique_ptr<Object>> roots);
  std::string SceneFile(const std::string& name) const;

  World& world_;
  ContentLoader loader_;
  std::vector<std::string> buildList_;
  std::string active_;
  std::string pending_;
  std::vector<std::shared_ptr<AsyncLoad>> async_;
  struct Listener {
    bool owned;
    Handle<Component> owner;
    std::function<void(const std::string&)> fn;
  };
  std::vector<Listener> listeners_;
};

}  // namespace eng
