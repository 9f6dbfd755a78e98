#pragma once

#include <SDL.h>

#include "engine/sdl/Painter.h"

namespace eng {
class HouseAdScreen;
}

namespace eng::sdl {

// The house advert while it is on screen: its video fitted on black over the whole game view,
// a countdown to the reward at the top left and the close button at the top right.
class HouseAdOverlay {
 public:
  static constexpr const char* kCloseLabel = "Close advert";

  explicit HouseAdOverlay(Painter& painter) : painter_(painter) {}

  // Draws `screen` over the game view `view` (target pixels) and returns where its close button
  // is, in screen pixels of the view (origin bottom left). `closeHeld`: the button is pressed.
  SDL_FRect Draw(const HouseAdScreen& screen, const SDL_Rect& view, bool closeHeld);

  // What the countdown says: the whole seconds to the reward, then that it is earned.
  static std::string CountdownText(const HouseAdScreen& screen);

 private:
  Painter& painter_;
};

}  // namespace eng::sdl
