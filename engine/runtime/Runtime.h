#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace eng {

// Engine parts install their services into each new world through this list, in `order`.
void RegisterServiceInstaller(int order, std::function<void(World&)> install);

struct RuntimeOptions {
  std::filesystem::path contentRoot;  // empty: the game's content folder
};

// A world with every engine service, without a window: what the game, its tools and its tests
// run on. Frames are stepped by the caller, so runs are deterministic.
class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();

  World& world() { return *world_; }
  SceneManager& scenes() { return *scenes_; }
  Time& time() { return world_->time(); }

  void LoadScene(const std::string& name);
  // A scene written inline, for test fixtures: {"objects": [...]}.
  void LoadSceneJson(const std::string& json);

  void Step(int frames = 1, float dt = kDefaultDt);
  // Steps whole frames until `seconds` of real time have passed.
  void StepSeconds(float seconds, float dt = kDefaultDt);
  // Steps until `done` holds or `maxSeconds` pass; true when it held.
  bool StepUntil(const std::function<bool()>& done, float maxSeconds, float dt = kDefaultDt);

  Object* Find(const std::string& path) const { return world_->Find(path); }
  // As Find, but a missing object is an error naming the path.
  Object& Get(const std::string& path) const;
  template <class T>
  T& Get(const std::string& path) const {
    T* t = Get(path).GetComponent<T>();
    if (!t) throw std::logic_error("no such component on " + path);
    return *t;
  }

  static constexpr float kDefaultDt = 1.f / 60.f;

 private:
  std::unique_ptr<World> world_;
  SceneManager* scenes_ = nullptr;
};

}  // namespace eng
