#pragma once

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace eng::sdl::testing {

// An off-screen RGBA picture with a software renderer on it: no window, no video driver.
class Canvas {
 public:
  Canvas(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    Clear({0, 0, 0, 255});
  }
  ~Canvas() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }
  int W() const { return surface_->w; }
  int H() const { return surface_->h; }

  void Clear(SDL_Color c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
  }

  SDL_Color At(int x, int y) {
    SDL_RenderFlush(renderer_);
    const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  // Any colour channel brighter than `level` (the canvas starts black).
  bool Lit(int x, int y, int level = 40) {
    SDL_Color c = At(x, y);
    return c.r > level || c.g > level || c.b > level;
  }

  int CountLit(SDL_Rect r, int level = 40) {
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, H()); ++y)
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, W()); ++x) n += Lit(x, y, level);
    return n;
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

// A fresh folder for fixture files, removed with its contents at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pe-sdl-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }

  std::string Write(const std::string& name, const std::string& content) const {
    std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace eng::sdl::testing
