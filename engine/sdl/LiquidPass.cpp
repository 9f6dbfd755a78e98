#include "engine/sdl/LiquidPass.h"

#include "engine/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng::sdl {

namespace {

// A drop's bump reaches zero at this many radii; with the threshold at a lone drop's radius,
// two drops of radius r merge when they are closer than about 2.7 r.
constexpr float kSupport = 2.f;
// Distances in field cells from the edge, estimated as (density - threshold) / |gradient| so
// the edge is equally sharp and the rim equally wide wherever drops crowd or thin out.
constexpr float kEdgeCells = 0.55f;  // alpha rises over this much either side of the edge: crisp
constexpr float kRimCells = 1.6f;    // the top surface's rim fades out this far inside the edge
constexpr float kOutlineCells = 0.9f;
constexpr float kDeepCells = 7.f;    // the inner gradient reaches the deep colour this far in
constexpr float kGlowAlpha = 0.3f;
// Margin of empty cells kept around the drawn part, so linear filtering never reads stale texels.
constexpr int kMargin = 2;
// Bubbles: one may rise in each square of this many cells.
constexpr int kBubbleCells = 9;

float SmoothStep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

std::uint32_t Hash(int x, int y) {
  std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

float Hash01(int x, int y) { return float(Hash(x, y) & 0xffffu) / 65535.f; }

// Smooth value noise in 0..1 with features about one unit apart.
float Noise(float x, float y) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - float(ix), fy = y - float(iy);
  fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
  float a = Hash01(ix, iy), b = Hash01(ix + 1, iy), c = Hash01(ix, iy + 1), d = Hash01(ix + 1, iy + 1);
  return Mix(Mix(a, b, fx), Mix(c, d, fx), fy);
}

// How much of a bubble's ring covers cell (x, y): each square of kBubbleCells may hold one
// bubble, rising through it and starting again at its bottom.
float Bubble(int x, int y, float time, float many) {
  int bx = x / kBubbleCells, by = y / kBubbleCells;
  float h = Hash01(bx, by * 7 + 3);
  if (h > many) return 0.f;
  float period = float(kBubbleCells);
  float cx = float(bx * kBubbleCells) + 2.f + Hash01(bx * 3, by) * (period - 4.f);
  float rise = std::fmod(time * (2.5f + 2.f * h) + h * period, period);
  float cy = float(by * kBubbleCells) + period - rise;
  float r = 0.9f + 0.6f * Hash01(bx, by * 5);
  float dist = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
  return std::clamp(1.f - std::fabs(dist - r) * 1.6f, 0.f, 1.f);
}

}  // namespace

LiquidStyle LavaStyle() {
  LiquidStyle s{{255, 120, 20, 255}, {206, 34, 14, 255}, {255, 232, 140, 255}, true, 1.f};
  s.edgeColor = {150, 26, 10, 255};
  s.crustColor = {120, 30, 18, 255};
  s.crust = 0.5f;
  return s;
}

LiquidStyle AcidStyle() {
  LiquidStyle s{{150, 240, 40, 255}, {60, 178, 20, 255}, {226, 255, 150, 255}, false, 0.95f};
  s.edgeColor = {36, 120, 16, 255};
  s.bubbles = 0.45f;
  return s;
}

LiquidStyle WaterStyle() {
  LiquidStyle s{{70, 164, 245, 255}, {26, 96, 210, 255}, {226, 246, 255, 255}, false, 0.55f};
  s.edgeColor = {24, 82, 180, 255};
  s.rimAlpha = 0.95f;
  return s;
}

LiquidPass::LiquidPass(int cellPx) : cell_(std::max(1, cellPx)) {}

LiquidPass::~LiquidPass() {
  if (texture_) SDL_DestroyTexture(texture_);
}

void LiquidPass::Resize(SDL_Point targetSize) {
  int w = std::max(1, (targetSize.x + cell_ - 1) / cell_);
  int h = std::max(1, (targetSize.y + cell_ - 1) / cell_);
  if (w == fieldW_ && h == fieldH_) return;
  fieldW_ = w, fieldH_ = h;
  field_.assign(std::size_t(w) * h, 0.f);
  rgba_.assign(std::size_t(w) * h * 4, 0);
  region_ = {0, 0, 0, 0};
}

void LiquidPass::Splat(std::span<const LiquidDrop> drops) {
  for (int y = region_.y; y < region_.y + region_.h; ++y)
    std::fill_n(&field_[std::size_t(y) * fieldW_ + region_.x], region_.w, 0.f);
  int x0 = fieldW_, y0 = fieldH_, x1 = 0, y1 = 0;
  const float cell = float(cell_);
  for (const LiquidDrop& drop : drops) {
    if (!(drop.radius > 0) || !std::isfinite(drop.center.x) || !std::isfinite(drop.center.y)) continue;
    float support = drop.radius * kSupport;
    float invSupport2 = 1.f / (support * support);
    const float weight = std::isfinite(drop.weight) ? std::clamp(drop.weight, 0.f, 4.f) : 1.f;
    // Field cell i has its centre at pixel (i + 0.5) * cell. Clamp before converting so that
    // a drop far off screen cannot overflow the cell index.
    auto cellRange = [&](float lo, float hi, int cells) {
      return std::make_pair(int(std::clamp(std::floor(lo / cell), -1.f, float(cells))),
                            int(std::clamp(std::ceil(hi / cell), -1.f, float(cells))));
    };
    auto [cx0, cx1] = cellRange(drop.center.x - support, drop.center.x + support, fieldW_);
    auto [cy0, cy1] = cellRange(drop.center.y - support, drop.center.y + support, fieldH_);
    cx0 = std::max(cx0, 0), cy0 = std::max(cy0, 0);
    cx1 = std::min(cx1, fieldW_ - 1), cy1 = std::min(cy1, fieldH_ - 1);
    if (cx0 > cx1 || cy0 > cy1) continue;
    for (int cy = cy0; cy <= cy1; ++cy) {
      float dy = (cy + 0.5f) * cell - drop.center.y;
      float* row = &field_[std::size_t(cy) * fieldW_];
      for (int cx = cx0; cx <= cx1; ++cx) {
        float dx = (cx + 0.5f) * cell - drop.center.x;
        float u = (dx * dx + dy * dy) * invSupport2;
        if (u < 1.f) row[cx] += weight * (1.f - u) * (1.f - u);
      }
    }
    x0 = std::min(x0, cx0), y0 = std::min(y0, cy0), x1 = std::max(x1, cx1), y1 = std::max(y1, cy1);
  }
  if (x0 > x1) {
    region_ = {0, 0, 0, 0};
    return;
  }
  x0 = std::max(0, x0 - kMargin), y0 = std::max(0, y0 - kMargin);
  x1 = std::min(fieldW_ - 1, x1 + kMargin), y1 = std::min(fieldH_ - 1, y1 + kMargin);
  region_ = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void LiquidPass::Shade(const LiquidStyle& style) {
  const float t = kThreshold;
  const float alpha = std::clamp(style.alpha, 0.f, 1.f);
  const float rimAlpha = std::clamp(style.rimAlpha, 0.f, 1.f);
  for (int y = region_.y; y < region_.y + region_.h; ++y) {
    const float* row = &field_[std::size_t(y) * fieldW_];
    const float* up = y > 0 ? row - fieldW_ : row;
    const float* down = y + 1 < fieldH_ ? row + fieldW_ : row;
    std::uint8_t* out = &rgba_[(std::size_t(y) * fieldW_ + region_.x) * 4];
    for (int x = region_.x; x < region_.x + region_.w; ++x, out += 4) {
      float d = row[x];
      if (d <= 0) {
        out[0] = style.rimColor.r, out[1] = style.rimColor.g, out[2] = style.rimColor.b, out[3] = 0;
        continue;
      }
      float gx = (row[std::min(x + 1, fieldW_ - 1)] - row[std::max(x - 1, 0)]) * 0.5f;
      float gy = (down[x] - up[x]) * 0.5f;
      float g = std::sqrt(gx * gx + gy * gy);
      float inside = (d - t) / std::max(g, 0.02f);
      float body = SmoothStep(-kEdgeCells, kEdgeCells, inside);
      float glow = style.glow ? kGlowAlpha * SmoothStep(0.f, t, d) * (1 - body) : 0.f;
      // The density grows downwards under a surface that faces up (rows run down the screen).
      float facingUp = g > 1e-4f ? std::clamp(gy / g, 0.f, 1.f) : 0.f;
      facingUp *= facingUp;
      float near = 1 - SmoothStep(0.f, kRimCells, inside);
      float rim = near * facingUp;
      float outline = (1 - SmoothStep(0.f, kOutlineCells, inside)) * (1 - facingUp) * 0.8f;
      float deep = SmoothStep(0.5f, kDeepCells, inside);
      float crust = 0, bubble = 0;
      if (style.crust > 0 && inside > 1.f) {
        float n = Noise(float(x) * 0.16f, float(y) * 0.16f + style.time * 0.15f);
        crust = SmoothStep(1 - style.crust * 0.6f, 1.06f - style.crust * 0.6f, n) * SmoothStep(1.f, 3.f, inside) * 0.8f;
      }
      if (style.bubbles > 0 && inside > 1.5f) bubble = Bubble(x, y, style.time, style.bubbles) * 0.85f;
      auto channel = [&](std::uint8_t surface, std::uint8_t deepC, std::uint8_t rimC, std::uint8_t edgeC,
                         std::uint8_t crustC) {
        float c = Mix(surface, deepC, deep);
        c = Mix(c, crustC, crust);
        c = Mix(c, rimC, bubble);
        c = Mix(c, edgeC, outline);
        c = Mix(c, rimC, rim);
        // Outside the body only the glow shows, in the rim colour.
        c = Mix(rimC, c, body / std::max(body + glow, 1e-4f));
        return std::uint8_t(std::clamp(c, 0.f, 255.f) + 0.5f);
      };
      out[0] = channel(style.color.r, style.deepColor.r, style.rimColor.r, style.edgeColor.r, style.crustColor.r);
      out[1] = channel(style.color.g, style.deepColor.g, style.rimColor.g, style.edgeColor.g, style.crustColor.g);
      out[2] = channel(style.color.b, style.deepColor.b, style.rimColor.b, style.edgeColor.b, style.crustColor.b);
      // The surface line and the bubbles' rings stand out of a see-through body.
      float bodyAlpha = Mix(alpha, std::max(alpha, rimAlpha), std::max(rim, bubble));
      out[3] = std::uint8_t(std::clamp(body * bodyAlpha + glow, 0.f, 1.f) * 255.f + 0.5f);
    }
  }
}

void LiquidPass::Build(std::span<const LiquidDrop> drops, const LiquidStyle& style, SDL_Point targetSize) {
  Resize(targetSize);
  Splat(drops);
  Shade(style);
}

void LiquidPass::Draw(SDL_Renderer* renderer, std::span<const LiquidDrop> drops, const LiquidStyle& style) {
  Build(drops, style, TargetSize(renderer));
  if (region_.w == 0 || region_.h == 0) return;
  if (!texture_ || textureOwner_ != renderer || textureW_ != fieldW_ || textureH_ != fieldH_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, fieldW_, fieldH_);
    textureOwner_ = renderer, textureW_ = fieldW_, textureH_ = fieldH_;
    if (!texture_) {
      if (std::exchange(reported_, true)) return;
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "liquid: cannot make its texture: %s", SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  }
  SDL_UpdateTexture(texture_, &region_, &rgba_[(std::size_t(region_.y) * fieldW_ + region_.x) * 4], fieldW_ * 4);
  // Leave out the outer ring of the written cells, except where it is the field's own border.
  int left = region_.x > 0, top = region_.y > 0;
  int right = region_.x + region_.w < fieldW_, bottom = region_.y + region_.h < fieldH_;
  SDL_Rect src{region_.x + left, region_.y + top, region_.w - left - right, region_.h - top - bottom};
  const float cell = float(cell_);
  SDL_FRect dst{src.x * cell, src.y * cell, src.w * cell, src.h * cell};
  SDL_RenderCopyF(renderer, texture_, &src, &dst);
}

}  // namespace eng::sdl
