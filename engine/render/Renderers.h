#pragma once

#include <vector>

#include "engine/core/Service.h"

namespace eng {

class Renderer;
class LiquidDrop;
class Canvas;
class Camera;
class World;

// What the world would draw right now: the cameras, renderers, liquid drops and canvases that are
// enabled on active objects, in the order they became so. Kept up to date by their
// Enabled/Disabled calls.
class Renderers : public Service {
 public:
  static Renderers& Of(World& world);

  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<LiquidDrop*>& drops() const { return drops_; }
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }

  void Add(Renderer& r) { Insert(renderers_, &r); }
  void Remove(Renderer& r) { Erase(renderers_, &r); }
  void Add(LiquidDrop& d) { Insert(drops_, &d); }
  void Remove(LiquidDrop& d) { Erase(drops_, &d); }
  void Add(Canvas& c) { Insert(canvases_, &c); }
  void Remove(Canvas& c) { Erase(canvases_, &c); }
  void Add(Camera& c) { Insert(cameras_, &c); }
  void Remove(Camera& c) { Erase(cameras_, &c); }

 private:
  template <class T>
  static void Insert(std::vector<T*>& list, T* item) {
    for (T* x : list)
      if (x == item) return;
    list.push_back(item);
  }
  template <class T>
  static void Erase(std::vector<T*>& list, T* item) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (*it == item) {
        list.erase(it);
        return;
      }
  }

  std::vector<Renderer*> renderers_;
  std::vector<LiquidDrop*> drops_;
  std::vector<Canvas*> canvases_;
  std::vector<Camera*> cameras_;
};

}  // namespace eng
