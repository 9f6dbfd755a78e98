#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/sdl/EventFeed.h"

namespace eng::sdl {

// Where frames are drawn: a window on the desktop or an off-screen picture.
class Display {
 public:
  virtual ~Display() = default;
  virtual SDL_Renderer* renderer() const = 0;
  virtual void Present() = 0;
  // Size in the units mouse events use (window points; pixels off screen).
  virtual SDL_Point WindowSize() const = 0;

  // The drawable size in pixels (larger than the window on a high-DPI screen).
  SDL_Point OutputSize() const;
  // The letterboxed game view in output pixels.
  SDL_Rect View() const;
  PointerSpace Space() const;
};

struct WindowOptions {
  int width = 540, height = 960;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Pin Escape";
};

// A resizable, high-DPI aware window with a renderer (accelerated when there is one).
class Window final : public Display {
 public:
  // Null when no window can be opened; `why` then says what failed.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& why);
  ~Window() override;

  SDL_Renderer* renderer() const override { return renderer_; }
  void Present() override { SDL_RenderPresent(renderer_); }
  SDL_Point WindowSize() const override;
  SDL_Window* window() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::thread videoLibraries_;  // loads the video decoder's libraries while the window opens
};

// An RGBA picture with SDL's software renderer: no video driver needed.
class OffscreenDisplay final : public Display {
 public:
  OffscreenDisplay(int width, int height);
  ~OffscreenDisplay() override;
  OffscreenDisplay(const OffscreenDisplay&) = delete;
  OffscreenDisplay& operator=(const OffscreenDisplay&) = delete;

  SDL_Renderer* renderer() const override { return renderer_; }
  void Present() override { SDL_RenderPresent(renderer_); }
  SDL_Point WindowSize() const override { return {surface_->w, surface_->h}; }
  SDL_Surface* surface() const { return surface_; }
  // The pixel at (x, y) from the top left.
  SDL_Color At(int x, int y) const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// Writes what the renderer's output holds now as a PNG file (call before presenting). False,
// with one log line naming the file, when it cannot.
bool SaveScreenshot(SDL_Renderer* renderer, const std::string& file);

}  // namespace eng::sdl
