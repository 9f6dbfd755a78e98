/*
 * Fits the reference canvas whole into a screen and maps points both ways about the two centres,
 * with CanvasScale as the one factor the other conversions share.
 */
#include "engine/ui/CanvasSpace.h"

#include <algorithm>

namespace eng {

float CanvasScale(Vec2 screen) {
  return std::max(0.f, std::min(screen.x / CanvasSpace::kWidth, screen.y / CanvasSpace::kHeight));
}

ScreenRect CanvasViewport(Vec2 screen) {
  float s = CanvasScale(screen);
  float w = CanvasSpace::kWidth * s, h = CanvasSpace::kHeight * s;
  return {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
}

Vec2 VisibleCanvasSize(Vec2 screen) {
  float s = CanvasScale(screen);
  // A screen without area has scale 0, so this avoids dividing by it.
  if (s <= 0) return {CanvasSpace::kWidth, CanvasSpace::kHeight};
  // At 1080 x 2400 the scale is min(1, 1.25) = 1, giving 1080 x 2400.
  return {std::max(screen.x / s, CanvasSpace::kWidth), std::max(screen.y / s, CanvasSpace::kHeight)};
}

Vec2 CanvasToScreen(Vec2 canvas, Vec2 screen) {
  return screen * 0.5f + canvas * CanvasScale(screen);
}

Vec2 ScreenToCanvas(Vec2 p, Vec2 screen) {
  float s = CanvasScale(screen);
  if (s <= 0) return {0, 0};
  return (p - screen * 0.5f) / s;
}

Vec2 CurrentScreenSize() { return {float(Screen::width), float(Screen::height)}; }

}  // namespace eng
