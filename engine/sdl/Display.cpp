/*
 * Provides the surfaces that frames are drawn to, a desktop window or an in-memory picture, and
 * writes their contents to PNG. Both kinds supply a renderer and a window size, from which Display
 * derives the output size, the letterboxed view and the space that pointer events are mapped
 * through. Window::Open reports failure through a null result and a reason, while OffscreenDisplay
 * throws.
 */
#include "engine/sdl/Display.h"

#include <SDL_image.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/sdl/Painter.h"
#include "engine/sdl/ViewSpace.h"
#include "engine/video/VideoDecoder.h"

namespace eng::sdl {

SDL_Point Display::OutputSize() const {
  SDL_Point size{0, 0};
  SDL_GetRendererOutputSize(renderer(), &size.x, &size.y);
  return size;
}

SDL_Rect Display::View() const { return FitGameView(OutputSize()); }

// The order follows PointerSpace's fields: view and output in pixels, then the window in points.
PointerSpace Display::Space() const { return {View(), OutputSize(), WindowSize()}; }

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    why = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  // SDL reads this hint when a texture is created, so it is set before there is a renderer; "1"
  // asks for linear filtering.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<Window> w(new Window());
  // The splash and the house adverts play in the window: their decoder stays loaded.
  w->videoLibraries_ = std::thread(HoldVideoLibraries);
  w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                flags);
  if (!w->window_) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 180, 320);
  Uint32 renderFlags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, renderFlags);
  // Software rendering is the fallback when no accelerated renderer can be made.
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    why = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  return w;
}

Window::~Window() {
  // Destroying a std::thread that is still joinable ends the program, so the loader is waited for,
  // also when Open gives up early.
  if (videoLibraries_.joinable()) videoLibraries_.join();
  // The renderer draws into the window and so goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SDL_Point Window::WindowSize() const {
  SDL_Point size{0, 0};
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

OffscreenDisplay::OffscreenDisplay(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  if (!renderer_) {
    throw std::runtime_error(std::string("display: cannot make an off-screen picture: ") + SDL_GetError());
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

OffscreenDisplay::~OffscreenDisplay() {
  // The renderer draws into the surface's pixels, so the surface has to outlive it.
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

SDL_Color OffscreenDisplay::At(int x, int y) const {
  // SDL may queue draw commands; flushing makes the surface hold everything drawn so far before
  // its memory is read.
  SDL_RenderFlush(renderer_);
  // Rows are stepped by pitch, which may exceed width * 4. RGBA32 means the bytes lie in R, G, B,
  // A order on either endianness.
  const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& file) {
  SDL_Point size = TargetSize(renderer);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
  // A null surface stops the chain here, and ok then stays false through to the log line and the
  // return.
  bool ok = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
  if (ok) {
    // The frame is opaque; what a renderer leaves in alpha is not part of the picture.
    SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
    auto* px = static_cast<Uint8*>(shot->pixels);
    for (int y = 0; y < shot->h; ++y)
      for (int x = 0; x < shot->w; ++x) px[y * shot->pitch + x * 4 + 3] = 255;
    ok = IMG_SavePNG(shot, file.c_str()) == 0;
  }
  if (!ok) LogError("screenshot: cannot write " + file + ": " + SDL_GetError());
  if (shot) SDL_FreeSurface(shot);
  return ok;
}

}  // namespace eng::sdl
