/*
 * Puts a world together with its services and steps it frame by frame. Engine parts add installers
 * to a sorted list, and the constructor runs them before it adds the scene manager and the
 * preferences.
 */
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentDir.h"
#include "engine/prefs/PrefsService.h"
#include "engine/tween/Tween.h"

namespace eng {

namespace {
struct Installer {
  int order;
  std::function<void(World&)> install;
};
// A function's static is created on first use, so static initializers in other source files can
// register before this file's own have run.
std::vector<Installer>& Installers() {
  static std::vector<Installer> list;
  return list;
}
}  // namespace

void RegisterServiceInstaller(int order, std::function<void(World&)> install) {
  auto& list = Installers();
  list.push_back({order, std::move(install)});
  // Stable, so installers of equal order run in the order they were registered.
  std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.order < b.order; });
}

Runtime::Runtime(RuntimeOptions options) : world_(std::make_unique<World>()) {
  std::filesystem::path root =
      options.contentRoot.empty() ? ContentDir() : options.contentRoot;
  for (auto& i : Installers()) i.install(*world_);
  if (!world_->Get<Tweens>()) world_->Install<Tweens>(*world_);
  scenes_ = &world_->Install<SceneManager>(*world_, root);
  // Comes after the scene manager because it is built on it.
  world_->Install<PrefsService>(*scenes_);
}

Runtime::~Runtime() = default;

void Runtime::LoadScene(const std::string& name) { scenes_->LoadNow(name); }

void Runtime::LoadSceneJson(const std::string& json) {
  scenes_->LoadJsonNow(ParseJson(json, "<inline scene>"), "<inline scene>");
}

void Runtime::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) world_->Frame(dt);
}

void Runtime::StepSeconds(float seconds, float dt) {
  // Rounded to the nearest frame, and at least one: 0.1 s at 1/60 gives 6 frames, 0 s gives 1.
  int frames = int(seconds / dt + 0.5f);
  Step(std::max(frames, 1), dt);
}

bool Runtime::StepUntil(const std::function<bool()>& done, float maxSeconds, float dt) {
  // Tested before each frame and once more after the last, so a condition that already holds costs
  // no frame.
  for (float t = 0; t < maxSeconds; t += dt) {
    if (done()) return true;
    world_->Frame(dt);
  }
  return done();
}

Object& Runtime::Get(const std::string& path) const {
  Object* o = world_->Find(path);
  if (!o) throw std::logic_error("no object at " + path);
  return *o;
}

}  // namespace eng
