#pragma once

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/ui/CanvasSpace.h"

namespace eng::sdl {

// The game view in a target of `output` pixels. A portrait target as tall as 9:16 or taller (a
// phone) is the view whole, edge to edge; a wider one gets the largest 9:16 rectangle, centred,
// with black bars left and right. Its size is what the game calls the screen.
SDL_Rect FitGameView(SDL_Point output);

// Target pixels (origin top left, y down) to screen pixels of the game view (origin bottom left,
// y up), and back.
Vec2 PixelsToScreen(SDL_FPoint px, const SDL_Rect& view);
SDL_FPoint ScreenToPixels(Vec2 screen, const SDL_Rect& view);

// A box in canvas units (origin at the canvas centre, y up) as target pixels.
SDL_FRect CanvasToPixels(const ScreenRect& canvasRect, const SDL_Rect& view);
// Target pixels per canvas unit.
float CanvasPixelScale(const SDL_Rect& view);
Vec2 PixelsToCanvas(SDL_FPoint px, const SDL_Rect& view);

SDL_Color ToSdlColor(Color c);

}  // namespace eng::sdl
