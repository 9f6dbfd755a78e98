/*
 * Plays gestures into a runtime by queueing input events and stepping frames. The world-point
 * variants convert through the main camera and call the screen variants, which do the feeding and
 * stepping.
 */
#include "engine/input/Gestures.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"

namespace eng::input {

namespace {
Input& In(Runtime& rt) {
  Input* in = rt.world().Get<Input>();
  if (!in) throw std::logic_error("the runtime has no input service");
  return *in;
}
}  // namespace

Vec2 ToScreen(Runtime&, Vec3 world) {
  Camera* cam = Camera::main();
  if (!cam) throw std::logic_error("no main camera to turn a world point into a screen point");
  return cam->WorldToScreenPoint(world).xy();
}

void PressScreen(Runtime& rt, Vec2 screen) {
  In(rt).FeedPointerDown(screen);
  rt.Step();
}

void DragScreen(Runtime& rt, Vec2 screen) {
  In(rt).FeedPointerMove(screen);
  rt.Step();
}

void ReleaseScreen(Runtime& rt, Vec2 screen) {
  In(rt).FeedPointerUp(screen);
  rt.Step();
}

void TapScreen(Runtime& rt, Vec2 screen) {
  PressScreen(rt, screen);
  ReleaseScreen(rt, screen);
}

void SwipeScreen(Runtime& rt, Vec2 from, Vec2 to, int steps) {
  PressScreen(rt, from);
  // At least one move is made, even for zero or negative steps.
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    float t = float(i) / float(steps);
    // From x 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100. With press and release that
    // takes six frames.
    DragScreen(rt, from + (to - from) * t);
  }
  ReleaseScreen(rt, to);
}

void Press(Runtime& rt, Vec3 world) { PressScreen(rt, ToScreen(rt, world)); }
void Drag(Runtime& rt, Vec3 world) { DragScreen(rt, ToScreen(rt, world)); }
void Release(Runtime& rt, Vec3 world) { ReleaseScreen(rt, ToScreen(rt, world)); }
void Release(Runtime& rt) { ReleaseScreen(rt, In(rt).pointer()); }
void Tap(Runtime& rt, Vec3 world) { TapScreen(rt, ToScreen(rt, world)); }

void Swipe(Runtime& rt, Vec3 from, Vec3 to, int steps) {
  // Both ends are converted before the press, so a camera that moves during the swipe does not
  // bend the path.
  SwipeScreen(rt, ToScreen(rt, from), ToScreen(rt, to), steps);
}

void PressKey(Runtime& rt, Key key) {
  In(rt).FeedKeyDown(key);
  rt.Step();
  // Only queued: the key still reads as held until the caller steps again.
  In(rt).FeedKeyUp(key);
}

}  // namespace eng::input
