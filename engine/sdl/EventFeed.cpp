/*
 * Routes SDL mouse, finger and key events to the game's Input or to an overlay. Handle converts
 * positions to game view coordinates and passes them to Down, Move and Up, which share owner_:
 * Down decides who gets the press, and the later events follow that choice until Up clears it.
 * byFinger_ and finger_ tie the press to one finger, so the mouse and other fingers can't
 * interfere with it. Keys take a separate path, in which overlays are asked before the game.
 */
#include "engine/sdl/EventFeed.h"

#include <utility>

#include "engine/input/Input.h"
#include "engine/sdl/Overlays.h"
#include "engine/sdl/ViewSpace.h"

namespace eng::sdl {

namespace {

Key KeyOf(SDL_Scancode code) {
  // This relies on letters and digits being consecutive in both enums: SDL_SCANCODE_C becomes
  // Key::A + 2. SDL puts 0 after 9, so that digit has its own case below.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return Key(int(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return Key(int(Key::Digit1) + (code - SDL_SCANCODE_1));
  switch (code) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    default: return Key::None;
  }
}

bool Inside(Vec2 screen, const SDL_Rect& view) {
  // The far edges are excluded: in a view 540 wide, x = 539.5 is inside and 540 is not.
  return screen.x >= 0 && screen.y >= 0 && screen.x < float(view.w) && screen.y < float(view.h);
}

}  // namespace

SDL_FPoint PointerSpace::WindowToPixels(float x, float y) const {
  // With a window of 540 points and an output of 1080 pixels the factor is 2, so x = 100 becomes
  // 200. A zero window size falls back to a factor of 1 and avoids dividing by zero.
  float sx = window.x > 0 ? float(output.x) / float(window.x) : 1.f;
  float sy = window.y > 0 ? float(output.y) / float(window.y) : 1.f;
  return {x * sx, y * sy};
}

EventFeed::Result EventFeed::Handle(const SDL_Event& e, Input& input, const PointerSpace& space, Overlays* overlays) {
  auto mouse = [&](int x, int y) { return PixelsToScreen(space.WindowToPixels(float(x), float(y)), space.view); };
  // SDL gives finger positions as fractions of the window, so they scale by the output size
  // directly and skip the point conversion.
  auto finger = [&](float x, float y) {
    return PixelsToScreen({x * float(space.output.x), y * float(space.output.y)}, space.view);
  };
  switch (e.type) {
    case SDL_QUIT:
      return Result::Quit;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events; SDL's mouse copies of them would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Result::Ignored;
      return Down(mouse(e.button.x, e.button.y), false, input, space, overlays);
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || byFinger_) return Result::Ignored;
      return Move(mouse(e.motion.x, e.motion.y), input);
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || byFinger_)
        return Result::Ignored;
      return Up(mouse(e.button.x, e.button.y), input, overlays);
    case SDL_FINGERDOWN: {
      if (owner_ != Owner::None) return Result::Ignored;  // only the first finger is the pointer
      Result r = Down(finger(e.tfinger.x, e.tfinger.y), true, input, space, overlays);
      // Down may have refused the press, for instance in the black bars. The finger is recorded
      // only if the press was taken, so a refused one doesn't shut out the mouse or the next
      // finger.
      if (owner_ != Owner::None) byFinger_ = true, finger_ = e.tfinger.fingerId;
      return r;
    }
    case SDL_FINGERMOTION:
      if (!byFinger_ || e.tfinger.fingerId != finger_) return Result::Ignored;
      return Move(finger(e.tfinger.x, e.tfinger.y), input);
    case SDL_FINGERUP:
      if (!byFinger_ || e.tfinger.fingerId != finger_) return Result::Ignored;
      // Cleared with the ownership that Up gives back, so the mouse works again afterwards.
      byFinger_ = false;
      return Up(finger(e.tfinger.x, e.tfinger.y), input, overlays);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key = KeyOf(e.key.keysym.scancode);
      if (key == Key::None || e.key.repeat) return Result::Ignored;
      const bool back = key == Key::Escape || key == Key::Back;
      // This comes before the overlay checks because the dialog may be gone by the time the key is
      // released. The exchange also resets the flag, so just one release is swallowed.
      if (back && e.type == SDL_KEYUP && std::exchange(backTaken_, false)) return Result::Handled;
      if (overlays && overlays->TakesKeys()) return Result::Handled;
      // Back is offered to the overlays first; when they decline, the press goes on to the game
      // like other keys.
      if (back && e.type == SDL_KEYDOWN && overlays && overlays->Back()) {
        backTaken_ = true;
        return Result::Handled;
      }
      if (e.type == SDL_KEYDOWN)
        input.FeedKeyDown(key);
      else
        input.FeedKeyUp(key);
      return Result::Handled;
    }
    default:
      return Result::Ignored;
  }
}

EventFeed::Result EventFeed::Down(Vec2 screen, bool touch, Input& input, const PointerSpace& space,
                                  Overlays* overlays) {
  if (owner_ != Owner::None || !Inside(screen, space.view)) return Result::Ignored;
  // The overlay is asked before the game, and its answer settles who receives the moves and the
  // release.
  if (overlays && overlays->Press(screen)) {
    owner_ = Owner::Overlay;
    return Result::Handled;
  }
  owner_ = Owner::Game;
  input.FeedPointerDown(screen, touch);
  return Result::Handled;
}

EventFeed::Result EventFeed::Move(Vec2 screen, Input& input) {
  // The mouse moving with no button held still tells the game where the pointer is.
  if (owner_ == Owner::Overlay) return Result::Ignored;
  input.FeedPointerMove(screen);
  return Result::Handled;
}

EventFeed::Result EventFeed::Up(Vec2 screen, Input& input, Overlays* overlays) {
  // Ownership ends wherever the release happens, with no view check, so a drag that leaves the
  // view can't leave the pointer held down.
  Owner owner = std::exchange(owner_, Owner::None);
  if (owner == Owner::Overlay) {
    if (overlays) overlays->Release(screen);
    return Result::Handled;
  }
  if (owner != Owner::Game) return Result::Ignored;
  input.FeedPointerUp(screen);
  return Result::Handled;
}

}  // namespace eng::sdl
