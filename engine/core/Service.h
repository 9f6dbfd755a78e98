#pragma once

namespace eng {

class World;

// An engine part that runs at fixed points of the frame (physics, input, animation, tweens,
// audio, drawing). Services are owned by the world and live as long as it does.
class Service {
 public:
  virtual ~Service() = default;
  virtual void PhysicsStep(float /*dt*/) {}  // after the components' physics step
  virtual void DeliverInput() {}             // before the frame updates
  virtual void Animate() {}                  // after delayed calls and routines
  virtual void Render() {}                   // after the after-frame updates
  virtual void EndOfFrame() {}               // after the destroy queue
  virtual void SceneUnloaded() {}
};

}  // namespace eng
