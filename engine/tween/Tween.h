#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/tween/Ease.h"

namespace eng {

class World;

namespace detail {
struct TweenState;
}

// A running tween; the setters chain: Tween::MoveLocalY(panel, 0, 0.4f).SetEase(Ease::spring).
class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}
  TweenRef& SetEase(Ease e);
  TweenRef& SetDelay(float seconds);
  TweenRef& SetIgnoreTimeScale(bool unscaled = true);
  // Plays `count` times (-1: for ever): each time from the start again (`Restart`), every other
  // time backwards (`Yoyo`), or each time on from where the last one ended by the same change
  // (`Incremental`). The delay is waited once, before the first time.
  enum class Loop { Restart, Yoyo, Incremental };
  TweenRef& SetLoops(int count, Loop loop = Loop::Restart);
  TweenRef& SetOnUpdate(std::function<void(float)> fn);
  TweenRef& SetOnComplete(std::function<void()> fn);
  bool IsRunning() const;
  void Cancel();

 private:
  std::shared_ptr<detail::TweenState> s_;
};

// Moves, scales, punches and counts values over time; runs after the delayed calls each frame.
class Tweens : public Service {
 public:
  explicit Tweens(World& world) : world_(world) {}
  TweenRef Add(std::shared_ptr<detail::TweenState> s);
  void Animate() override;
  void Cancel(const Object& target);
  bool IsTweening(const Object& target) const;
  size_t Count() const { return running_.size(); }

 private:
  World& world_;
  std::vector<std::shared_ptr<detail::TweenState>> running_;
};

namespace Tween {
enum class Axis { All, X, Y, Z };
TweenRef Move(Object& target, Vec3 to, float seconds);
TweenRef MoveX(Object& target, float to, float seconds);
TweenRef MoveY(Object& target, float to, float seconds);
TweenRef MoveZ(Object& target, float to, float seconds);
TweenRef MoveLocal(Object& target, Vec3 to, float seconds);
TweenRef MoveLocalX(Object& target, float to, float seconds);
TweenRef MoveLocalY(Object& target, float to, float seconds);
TweenRef MoveLocalZ(Object& target, float to, float seconds);
TweenRef Scale(Object& target, Vec3 to, float seconds);
// Swings the scale by `amount` and back to where it was.
TweenRef PunchScale(Object& target, Vec3 amount, float seconds);
// Counts from `from` to `to`, handing each value to `onUpdate`.
TweenRef Value(Object& target, float from, float to, float seconds, std::function<void(float)> onUpdate);
// Turns about z to `toDegrees` (local).
TweenRef RotateZ(Object& target, float toDegrees, float seconds);
void Cancel(const Object& target);
bool IsTweening(const Object& target);
}  // namespace Tween

}  // namespace eng
