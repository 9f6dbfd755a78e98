#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace eng {
class Runtime;
}

// Pointer and key gestures for headless runs (tests, tools). Each feeds its events and then
// steps the runtime one frame per event, so when it returns the frame that saw the event has
// run. World positions go through the main camera; "Screen" variants take pixels.
namespace eng::input {

Vec2 ToScreen(Runtime& rt, Vec3 world);  // throws when the scene has no main camera

void Press(Runtime& rt, Vec3 world);
void Drag(Runtime& rt, Vec3 world);      // moves the held pointer there
void Release(Runtime& rt, Vec3 world);
void Release(Runtime& rt);               // where the pointer is
void Tap(Runtime& rt, Vec3 world);       // press, then release one frame later
// Press at `from`, `steps` moves along the line (the last one at `to`), release at `to`.
void Swipe(Runtime& rt, Vec3 from, Vec3 to, int steps = 4);

void PressScreen(Runtime& rt, Vec2 screen);
void DragScreen(Runtime& rt, Vec2 screen);
void ReleaseScreen(Runtime& rt, Vec2 screen);
void TapScreen(Runtime& rt, Vec2 screen);
void SwipeScreen(Runtime& rt, Vec2 from, Vec2 to, int steps = 4);

// Key down for one frame, then up (applied at the start of the following frame).
void PressKey(Runtime& rt, Key key);

}  // namespace eng::input
