/*
 * Converts between target pixels, the game view's screen pixels and canvas units, and picks where
 * the view lies in the target. Canvas conversions go through screen pixels, where y flips about
 * the view's bottom edge.
 */
#include "engine/sdl/ViewSpace.h"

#include <cstdint>

#include "engine/render/Screen.h"
#include "engine/video/VideoPlayer.h"

namespace eng::sdl {

namespace {
Vec2 ViewSize(const SDL_Rect& view) { return {float(view.w), float(view.h)}; }
}  // namespace

SDL_Rect FitGameView(SDL_Point output) {
  // Cross-multiplied in 64 bits, so the aspect ratios compare without division or overflow; an
  // empty output goes on to FitRect.
  if (output.x > 0 && output.y > 0 &&
      std::int64_t(output.y) * Screen::kReferenceWidth >= std::int64_t(output.x) * Screen::kReferenceHeight)
    return {0, 0, output.x, output.y};
  VideoRect r = FitRect(Screen::kReferenceWidth, Screen::kReferenceHeight, output.x, output.y);
  return {r.x, r.y, r.w, r.h};
}

Vec2 PixelsToScreen(SDL_FPoint px, const SDL_Rect& view) {
  return {px.x - float(view.x), float(view.y + view.h) - px.y};
}

SDL_FPoint ScreenToPixels(Vec2 screen, const SDL_Rect& view) {
  return {float(view.x) + screen.x, float(view.y + view.h) - screen.y};
}

float CanvasPixelScale(const SDL_Rect& view) { return CanvasScale(ViewSize(view)); }

SDL_FRect CanvasToPixels(const ScreenRect& r, const SDL_Rect& view) {
  float s = CanvasPixelScale(view);
  // A canvas box starts at its bottom and a pixel box at its top, so the corner at y + h is the
  // one converted.
  Vec2 topLeft = CanvasToScreen({r.x, r.y + r.h}, ViewSize(view));
  SDL_FPoint px = ScreenToPixels(topLeft, view);
  return {px.x, px.y, r.w * s, r.h * s};
}

Vec2 PixelsToCanvas(SDL_FPoint px, const SDL_Rect& view) {
  return ScreenToCanvas(PixelsToScreen(px, view), ViewSize(view));
}

SDL_Color ToSdlColor(Color c) {
  // Adding 0.5 before the cut rounds to nearest: 0.5 becomes 127.5, then 128.
  auto byte = [](float v) { return Uint8(Clamp01(v) * 255.f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace eng::sdl
