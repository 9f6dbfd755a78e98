#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Service.h"

namespace eng {

class World;

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

// Plays the clips of a controller file on its object and the objects below it. It advances
// after the delayed calls and routines of each frame, in scaled time unless told otherwise;
// while disabled it holds its pose and keeps its pending triggers.
class Animator : public Component {
 public:
  std::string controller;  // content/animations/<controller>.json
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1;

  // Loads the controller and checks it against this object's tree; throws LoadError.
  void SetController(const std::string& name);
  const AnimatorController* controllerAsset() const { return controller_.get(); }

  // A trigger stays set until a transition takes it or it is reset.
  void SetTrigger(std::string name);
  void ResetTrigger(std::string name);
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
  // Starts a state from its beginning.
  void Play(std::string state);

  const std::string& currentState() const;
  // Time in the current state over its clip's length; the whole part counts the loops.
  float normalizedTime() const;
  float stateTime() const { return float(stateTime_); }

  // One update of `dt` seconds (what the animation service calls each frame).
  void Advance(float dt);

  void ContentLoaded() override;

 protected:
  void Created() override;

 private:
  void Adopt(std::shared_ptr<const AnimatorController> c);
  void Enter(const AnimatorState& state, double time = 0);
  bool TakeTransition();
  void ApplyPose(float clipTime);
  void FireEvents(double from, double to, bool inclusiveFrom);
  void WarnOnce(const std::string& what);

  std::shared_ptr<const AnimatorController> controller_;
  const AnimatorState* state_ = nullptr;
  double stateTime_ = 0;
  bool fresh_ = false;     // the state has not advanced yet: events at 0 are still due
  unsigned entered_ = 0;   // counts state entries, so events can tell when one moved the state
  std::vector<AnimWriter> writers_;  // one per track of the current clip
  std::set<std::string> triggers_;
  std::set<std::string> warned_;
};

// Drives every animator of a world.
class AnimatorService : public Service {
 public:
  explicit AnimatorService(World& world) : world_(world) {}
  void Animate() override;
  void Add(Animator& a) { animators_.push_back(&a); }
  AnimationLibrary& library();

 private:
  World& world_;
  std::vector<Handle<Animator>> animators_;
  std::unique_ptr<AnimationLibrary> library_;
};

}  // namespace eng
