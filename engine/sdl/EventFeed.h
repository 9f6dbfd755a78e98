#pragma once

#include <SDL.h>

#include "engine/core/Math.h"

namespace eng {
class Input;
}

namespace eng::sdl {

class Overlays;

// How window coordinates map onto the game view: SDL reports the mouse in window points, which
// a high-DPI display draws with more pixels each.
struct PointerSpace {
  SDL_Rect view{0, 0, 0, 0};         // game view, output pixels
  SDL_Point output{0, 0};            // output size, pixels
  SDL_Point window{0, 0};            // window size, points
  SDL_FPoint WindowToPixels(float x, float y) const;
};

// Turns SDL events into the engine's primary pointer and keys. The mouse and the first finger
// are the pointer, in screen pixels of the game view (origin bottom left, y up); a press in the
// black bars beside the view is ignored, but a press that started inside goes on wherever it
// moves. Escape and the platform's back key are the back button. While an overlay covers the
// game it takes the presses instead.
class EventFeed {
 public:
  enum class Result { Handled, Ignored, Quit };

  Result Handle(const SDL_Event& event, Input& input, const PointerSpace& space, Overlays* overlays = nullptr);

 private:
  Result Down(Vec2 screen, bool touch, Input& input, const PointerSpace& space, Overlays* overlays);
  Result Move(Vec2 screen, Input& input);
  Result Up(Vec2 screen, Input& input, Overlays* overlays);

  enum class Owner { None, Game, Overlay };
  Owner owner_ = Owner::None;
  bool byFinger_ = false;
  SDL_FingerID finger_ = 0;
  // A back press that closed a dialog: its release is kept from the game too.
  bool backTaken_ = false;
};

}  // namespace eng::sdl
