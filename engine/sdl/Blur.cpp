/*
 * Blurs what a renderer has drawn and puts the result back over it. Apply reads the target into
 * bytes, hands them to Run, turns the returned floats into bytes again and stretches them over the
 * target through a texture. Run needs no renderer: it shrinks the picture with FourTap, then feeds
 * the small picture through FourTap again for each pass, and FourTap averages bilinear reads made
 * by Sample. The texture and byte buffers are kept between Apply calls.
 */
#include "engine/sdl/Blur.h"

#include "engine/sdl/Painter.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

// Bilinear sample with clamped edges at (x, y) in pixel units, pixel centres at i + 0.5, the
// way a texture sampler reads between texels.
template <typename Texel, typename Fetch>
void Sample(int w, int h, float x, float y, float scale, Fetch fetch, float out[4]) {
  x -= 0.5f, y -= 0.5f;
  // Near an edge both neighbours clamp to the same texel: x = 0.25 becomes -0.25, so fx = -1, tx =
  // 0.75, and x0 and x1 are both 0, which gives the edge texel unchanged.
  float fx = std::floor(x), fy = std::floor(y);
  float tx = x - fx, ty = y - fy;
  int x0 = std::clamp(int(fx), 0, w - 1), x1 = std::clamp(int(fx) + 1, 0, w - 1);
  int y0 = std::clamp(int(fy), 0, h - 1), y1 = std::clamp(int(fy) + 1, 0, h - 1);
  const Texel* a = fetch(x0, y0);
  const Texel* b = fetch(x1, y0);
  const Texel* c = fetch(x0, y1);
  const Texel* d = fetch(x1, y1);
  for (int i = 0; i < 4; ++i) {
    float top = a[i] + (b[i] - a[i]) * tx;
    float bottom = c[i] + (d[i] - c[i]) * tx;
    out[i] = (top + (bottom - top) * ty) * scale;
  }
}

// One working pixel from four taps at (±ox, ±oy) around its centre, in source pixel units.
template <typename Texel, typename Fetch>
void FourTap(int w, int h, float cx, float cy, float ox, float oy, float scale, Fetch fetch, float* out) {
  const float taps[4][2] = {{-ox, -oy}, {-ox, oy}, {ox, oy}, {ox, -oy}};
  out[0] = out[1] = out[2] = out[3] = 0;
  for (const auto& t : taps) {
    float s[4];
    Sample<Texel>(w, h, cx + t[0], cy + t[1], scale, fetch, s);
    for (int i = 0; i < 4; ++i) out[i] += s[i] * 0.25f;
  }
}

}  // namespace

Blur::~Blur() {
  if (texture_) SDL_DestroyTexture(texture_);
}

BlurImage Blur::Run(const std::uint8_t* pixels, int w, int h, int pitch) const {
  BlurImage work{w / 4, h / 4, {}};
  // The integer division makes a side under 4 pixels zero, and the result is then an empty image.
  if (work.w <= 0 || work.h <= 0 || !pixels) return {};
  work.rgba.resize(std::size_t(work.w) * work.h * 4);
  // The true ratio is used instead of 4, so sizes that don't divide evenly are still covered: a
  // width of 10 gives 2 working pixels with sx = 5, centred at 2.5 and 7.5.
  const float sx = float(w) / work.w, sy = float(h) / work.h;
  auto fetchSource = [&](int x, int y) { return pixels + std::size_t(y) * pitch + std::size_t(x) * 4; };
  for (int y = 0; y < work.h; ++y) {
    for (int x = 0; x < work.w; ++x) {
      float* out = &work.rgba[(std::size_t(y) * work.w + x) * 4];
      FourTap<std::uint8_t>(w, h, (x + 0.5f) * sx, (y + 0.5f) * sy, 1.f, 1.f, 1.f / 255.f, fetchSource, out);
    }
  }
  // Each pass reads neighbours of the pixel it writes, so it needs a second buffer; the swap below
  // makes the output the next pass's input.
  BlurImage next{work.w, work.h, std::vector<float>(work.rgba.size())};
  for (int pass = 0; pass < iterations; ++pass) {
    float off = 0.5f + pass * blurSpread;
    auto fetch = [&](int x, int y) { return work.At(x, y); };
    for (int y = 0; y < work.h; ++y) {
      for (int x = 0; x < work.w; ++x) {
        float* out = &next.rgba[(std::size_t(y) * work.w + x) * 4];
        FourTap<float>(work.w, work.h, x + 0.5f, y + 0.5f, off, off, 1.f, fetch, out);
      }
    }
    std::swap(work.rgba, next.rgba);
  }
  return work;
}

void Blur::Apply(SDL_Renderer* renderer) {
  SDL_Point size = TargetSize(renderer);
  if (size.x < 4 || size.y < 4) return;
  frame_.resize(std::size_t(size.x) * size.y * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame_.data(), size.x * 4) != 0) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "blur: cannot read the frame back: %s", SDL_GetError());
    return;
  }
  BlurImage image = Run(frame_.data(), size.x, size.y, size.x * 4);
  result_.resize(image.rgba.size());
  std::transform(image.rgba.begin(), image.rgba.end(), result_.begin(),
                 [](float v) { return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); });
  // A texture belongs to one renderer and has a fixed size, so a change of either needs a new one.
  if (!texture_ || textureOwner_ != renderer || textureW_ != image.w || textureH_ != image.h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, image.w, image.h);
    textureOwner_ = renderer, textureW_ = image.w, textureH_ = image.h;
    if (!texture_) return;
    // Without blending the result overwrites the target, whatever its alpha; linear scaling
    // smooths the enlargement.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  }
  SDL_UpdateTexture(texture_, nullptr, result_.data(), image.w * 4);
  SDL_RenderCopy(renderer, texture_, nullptr, nullptr);
}

}  // namespace eng::sdl
