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
// the edge is equally soft and the rim equally wide wherever drops crowd or thin out.
constexpr float kEdgeCells = 0.8f;  // alpha fades over this much either side of the edge
constexpr float kRimCells = 1.8f;   // the rim fades out this far inside the edge
constexpr float kGlowAlpha = 0.3f;
// Margin of empty cells kept around the drawn part, so linear filtering never reads stale texels.
constexpr int kMargin = 2;

float SmoothStep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

LiquidStyle LavaStyle() {
  return {{255, 118, 18, 255}, {214, 36, 12, 255}, {255, 224, 120, 255}, true, 1.f};
}

LiquidStyle AcidStyle() {
  return {{128, 232, 36, 255}, {62, 176, 18, 255}, {214, 255, 128, 255}, false, 0.95f};
}

LiquidStyle WaterStyle() {
  return {{64, 156, 242, 255}, {28, 98, 214, 255}, {176, 224, 255, 255}, false, 0.6f};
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
        if (u < 1.f) row[cx] += (1.f - u) * (1.f - u);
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
  for (int y = region_.y; y < region_.y + region_.h; ++y) {
    const float* row = &field_[std::size_t(y) * fieldW_];
    const float* up = y > 0 ? row - fieldW_ : row;
    const float* down = y + 1 < fieldH_ ? row + fieldW_ : row;
    std::uint8_t* out = &rgba_[(std::size_t(y) * fieldW_ + region_.x) * 4];
    for (int x = region_.x; x < region_.x + region_.w; ++x, out += 4) {
      float d = row[x];
      float gx = (row[std::min(x + 1, fieldW_ - 1)] - row[std::max(x - 1, 0)]) * 0.5f;
      float gy = (down[x] - up[x]) * 0.5f;
      float inside = (d - t) / std::max(std::sqrt(gx * gx + gy * gy), 0.02f);
      float body = SmoothStep(-kEdgeCells, kEdgeCells, inside);
      float glow = style.glow && d > 0 ? kGlowAlpha * SmoothStep(0.f, t, d) * (1 - body) : 0.f;
      float a = body + glow;
      float deep = SmoothStep(t + 0.5f, t + 3.f, d);
      float rim = 1 - SmoothStep(0.f, kRimCells, inside);
      // Transparent cells keep the rim colour so that filtering towards them never darkens the edge.
      float bodyWeight = a > 0 ? body / a : 0.f;
      auto channel = [&](std::uint8_t surface, std::uint8_t deepC, std::uint8_t rimC) {
        float c = Mix(Mix(surface, deepC, deep), rimC, rim);
        c = Mix(rimC, c, bodyWeight);
        return std::uint8_t(std::clamp(c, 0.f, 255.f) + 0.5f);
      };
      out[0] = channel(style.color.r, style.deepColor.r, style.rimColor.r);
      out[1] = channel(style.color.g, style.deepColor.g, style.rimColor.g);
      out[2] = channel(style.color.b, style.deepColor.b, style.rimColor.b);
      out[3] = std::uint8_t(std::clamp(a * alpha, 0.f, 1.f) * 255.f + 0.5f);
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
