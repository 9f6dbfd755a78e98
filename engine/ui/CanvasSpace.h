#pragma once

#include "engine/core/Math.h"
#include "engine/render/Screen.h"

namespace eng {

// User-interface objects are placed in canvas units on the 1080 x 1920 reference canvas, with
// the origin at the canvas centre and y up, so a page spans x -540..540 and y -960..960. The
// canvas is scaled to fit the screen whole, keeping its shape. On a wider screen it leaves room
// left and right; on a taller one (phones are taller than 9:16) it spans the width and the screen
// shows more canvas above and below it, where page backdrops reach and the objects kept against
// the screen's edges (ScreenAnchor) go. Screen pixels have the origin at the bottom left, y up.
struct CanvasSpace {
  static constexpr float kWidth = float(Screen::kReferenceWidth);
  static constexpr float kHeight = float(Screen::kReferenceHeight);
};

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Screen pixels per canvas unit.
float CanvasScale(Vec2 screenSize);
// Where the canvas lands on the screen.
ScreenRect CanvasViewport(Vec2 screenSize);
// The canvas units the whole screen spans: at least the reference canvas, more on the long side
// of a screen of another shape.
Vec2 VisibleCanvasSize(Vec2 screenSize);
Vec2 CanvasToScreen(Vec2 canvas, Vec2 screenSize);
Vec2 ScreenToCanvas(Vec2 screen, Vec2 screenSize);

// The same for the current screen (`Screen::width` x `Screen::height`).
Vec2 CurrentScreenSize();
inline Vec2 CanvasToScreen(Vec2 canvas) { return CanvasToScreen(canvas, CurrentScreenSize()); }
inline Vec2 ScreenToCanvas(Vec2 screen) { return ScreenToCanvas(screen, CurrentScreenSize()); }

}  // namespace eng
