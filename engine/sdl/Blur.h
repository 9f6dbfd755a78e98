#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace eng::sdl {

// A picture of RGBA channels in 0..1, row by row.
struct BlurImage {
  int w = 0, h = 0;
  std::vector<float> rgba;
  const float* At(int x, int y) const { return &rgba[(std::size_t(y) * w + x) * 4]; }
};

// The camera's cone blur behind pause pages and popups: the frame is shrunk to a quarter of its
// width and height with four taps at (±1, ±1) source pixels, then blurred `iterations` times
// with four taps at ±(0.5 + i * blurSpread) working pixels for pass i, and drawn back stretched
// over the whole target. It runs on the CPU over the frame read back from the renderer, which
// is fine for the few frames a page sits over a frozen level.
class Blur {
 public:
  int iterations = 3;
  float blurSpread = 0.6f;

  Blur() = default;
  ~Blur();
  Blur(const Blur&) = delete;
  Blur& operator=(const Blur&) = delete;

  // The quarter-size blurred image of `w` x `h` RGBA bytes (R first, rows of `pitch` bytes).
  BlurImage Run(const std::uint8_t* pixels, int w, int h, int pitch) const;

  // Reads the current target back, blurs it and replaces the target with the result.
  // Keeps a texture of that renderer, so it must be destroyed before the renderer.
  void Apply(SDL_Renderer* renderer);

 private:
  SDL_Texture* texture_ = nullptr;
  SDL_Renderer* textureOwner_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  std::vector<std::uint8_t> frame_;
  std::vector<std::uint8_t> result_;
};

}  // namespace eng::sdl
