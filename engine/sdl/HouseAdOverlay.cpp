/*
 * Paints a full-screen advert: black backing, the current video frame, a countdown pill and a
 * close button on top. Draw keeps no state of its own about the advert; it reads the time and
 * frame from the HouseAdScreen and returns where the close button was drawn, in screen
 * coordinates.
 */
#include "engine/sdl/HouseAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ads/HouseAd.h"
#include "engine/render/Picture.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/ViewSpace.h"
#include "engine/video/VideoPlayer.h"

namespace eng::sdl {

namespace {

constexpr SDL_Color kPill{16, 18, 26, 215};
constexpr SDL_Color kEarned{47, 174, 79, 235};
constexpr SDL_Color kWhite{255, 255, 255, 255};
// Canvas units: the top of the reference canvas is at 960.
constexpr ScreenRect kCountdown{-500, 800, 470, 120};
constexpr ScreenRect kClose{370, 790, 130, 130};

}  // namespace

std::string HouseAdOverlay::CountdownText(const HouseAdScreen& screen) {
  if (screen.HasEnded()) return "Reward earned!";
  return "Reward in " + std::to_string(screen.SecondsLeft()) + " s";
}

SDL_FRect HouseAdOverlay::Draw(const HouseAdScreen& screen, const SDL_Rect& view, bool closeHeld) {
  // Black goes first, since the fitted frame can leave bars and there may be no frame yet.
  painter_.FillRect({float(view.x), float(view.y), float(view.w), float(view.h)}, {0, 0, 0, 255});
  const VideoFrame& frame = screen.Frame();
  if (!frame.rgba.empty()) {
    VideoRect fit = FitRect(frame.w, frame.h, view.w, view.h);
    painter_.DrawRawRGBA(frame.rgba.data(), frame.w, frame.h,
                         {float(view.x + fit.x), float(view.y + fit.y), float(fit.w), float(fit.h)});
  }
  float scale = CanvasPixelScale(view);

  SDL_FRect pill = CanvasToPixels(kCountdown, view);
  painter_.FillRoundedRect(pill, pill.h / 2, screen.HasEnded() ? kEarned : kPill);
  // The text is 50 canvas units high, scaled with the view but never below 1 pixel.
  DrawTextInBox(painter_, CountdownText(screen), std::max(1, int(std::lround(50 * scale))), pill, {0.5f, 0.5f},
                kWhite);

  ScreenRect close = kClose;
  if (closeHeld) {  // the press-down look: a little smaller about its centre
    const float k = 0.9f;
    // A width of 130 becomes 117, moved in by 6.5 to keep the centre. The returned rectangle
    // shrinks too.
    close = {close.x + close.w * (1 - k) / 2, close.y + close.h * (1 - k) / 2, close.w * k, close.h * k};
  }
  SDL_FRect px = CanvasToPixels(close, view);
  painter_.FillRoundedRect(px, px.w / 2, kPill);
  painter_.DrawPicture(PictureFile("icons/close").string(), {px.x + px.w / 2, px.y + px.h / 2},
                       {px.w * 0.6f, px.h * 0.6f}, 0);
  // Pixel y grows downwards, so the bottom edge is px.y + px.h; the size needs no conversion.
  Vec2 bottomLeft = PixelsToScreen({px.x, px.y + px.h}, view);
  return {bottomLeft.x, bottomLeft.y, px.w, px.h};
}

}  // namespace eng::sdl
