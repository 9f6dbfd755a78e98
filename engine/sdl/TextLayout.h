#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

#include "engine/sdl/Painter.h"

namespace eng::sdl {

// Breaks `text` into lines no wider than `maxWidthPx` at spaces (a single word wider than that
// keeps its own line); the line breaks already in it stay.
std::string WrapText(Painter& painter, std::string_view text, int fontPx, int outlinePx, float maxWidthPx);

// Where a text goes in a box: 0, 0.5 or 1 across (left, centre, right) and down (top, middle,
// bottom).
struct TextPlace {
  float across = 0.5f, down = 0.5f;
};

// Wraps the text to the box and draws it at its place in the box.
void DrawTextInBox(Painter& painter, std::string_view text, int fontPx, SDL_FRect box, TextPlace place,
                   SDL_Color color, int outlinePx = 0, SDL_Color outlineColor = {0, 0, 0, 255});

}  // namespace eng::sdl
