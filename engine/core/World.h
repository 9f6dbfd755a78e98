#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

namespace eng {

// Holds the scene tree and runs the frame loop: starts, physics steps, input, frame updates,
// delayed calls and routines, animation, after-frame updates, drawing, then the destroy queue.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the game's components run in; set by the most recent World still alive.
  static World& Current();
  static bool HasCurrent();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }

  // Objects.
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // Attaches a tree built outside the world (by a loader) as a root and activates it.
  Object* Adopt(std::unique_ptr<Object> root, Object* parent = nullptr);
  // Takes a tree built under a detached root; every object is then created/enabled in order.
  void Destroy(Object* o);
  void Destroy(Object* o, float delay);
  void Destroy(Component* c);
  void DontDestroyOnLoad(Object* o);
  Object* Instantiate(const Object& original, Object* parent = nullptr);
  Object* Instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
  // A copy that is not in the scene yet (its local transform is the original's).
  std::unique_ptr<Object> CloneDetached(const Object& original);

  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  Object* Find(std::string_view path) const;  // "Root/Child/Grandchild"; active or not
  Object* FindWithTag(std::string_view tag) const;  // active objects only
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (auto& r : roots_)
      if (T* t = r->GetComponentInChildren<T>()) return t;
    return nullptr;
  }

  // Removes every object of the current scene (not the survivors) at once.
  void UnloadScene();
  // Runs `fn` at the end of this frame, after the destroy queue (scene switches use it).
  void AtEndOfFrame(std::function<void()> fn);

  // Services.
  template <class S>
  S* Get() const {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second);
  }
  template <class S, class... A>
  S& Install(A&&... args) {
    auto s = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *s;
    services_[typeid(S)] = s.get();
    serviceList_.push_back(std::move(s));
    return ref;
  }

  // Advances one frame of `realDt` real seconds.
  void Frame(float realDt);
  // Whether the physics steps of this frame are running (delta time then reads the fixed step).
  bool InPhysicsStep() const { return inPhysics_; }

  // Internal: called by objects and components.
  void ActivationChanged(Object& o);
  void EnabledChanged(Component& c);
  void ComponentAdded(Component& c);
  std::unique_ptr<Object> Detach(Object& o);
  size_t LiveComponentCount() const;

 private:
  friend class Component;  // DropHook keeps liveHooks_ in step
  void Activate(Object& o);
  void Deactivate(Object& o);
  void Refresh(Component& c);
  void RunStarts();
  void RunDestroyQueue();
  void DestroyNow(Object& o);
  void Teardown(Object& o);
  void TeardownComponent(Component& c);
  std::unique_ptr<Object> CloneTree(const Object& src, CloneMap& map);

  Time time_;
  Scheduler scheduler_;
  double physicsAccumulator_ = 0;
  bool inPhysics_ = false;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Component*> live_;  // created components, in creation order; null once destroyed
  std::vector<uint8_t> liveHooks_;  // beside live_: the hooks each still needs (0 once destroyed)
  void CompactLive();
  size_t liveHoles_ = 0;
  std::vector<Handle<Component>> pendingStart_;
  std::vector<Handle<Object>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  struct DelayedDestroy {
    Handle<Object> target;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::function<void()>> endOfFrame_;
  std::unordered_map<std::type_index, Service*> services_;
  std::vector<std::unique_ptr<Service>> serviceList_;
  World* previous_ = nullptr;
};

inline World& Component::world() const { return object_->world(); }

}  // namespace eng
