#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace eng::sdl {

struct LiquidDrop {
  SDL_FPoint center;  // pixels of the render target
  float radius;       // pixels
  float weight = 1;   // how much it adds to the body: a lone leftover with less shows smaller
};

struct LiquidStyle {
  SDL_Color color;      // the body near its surface
  SDL_Color deepColor;  // the body where it is thick
  SDL_Color rimColor;   // the bright band along the top surface (and the glow)
  bool glow;            // a faint halo outside the edge
  float alpha;          // 1 opaque; less lets what is behind show through
  SDL_Color edgeColor{0, 0, 0, 0};   // the thin darker outline along the other edges
  SDL_Color crustColor{0, 0, 0, 0};  // darker patches where the surface cools (lava)
  float crust = 0;                   // how much of the body the crust covers, 0..1
  float bubbles = 0;                 // how many bubbles rise in it, 0 none .. 1 many (acid)
  float rimAlpha = 1;                // the surface line's opacity (water's is brighter than its body)
  float time = 0;                    // seconds, for what moves in the liquid
};

LiquidStyle LavaStyle();
LiquidStyle AcidStyle();
LiquidStyle WaterStyle();

// Draws a set of drops as one continuous liquid. Each drop adds a smooth bump to a density
// field of 1/cellPx the target resolution; the liquid is where the density passes a threshold,
// which merges close drops into one body with a crisp edge (the metaball look): a lighter rim
// along its top surface, a thin darker outline elsewhere, a gradient from the surface colour to
// the deep colour inside, and, by style, a glow, cooling crust or rising bubbles. Only the cells near drops are
// touched, so the cost follows the drops, not the screen. It holds a texture of the renderer
// it last drew on, so it must be destroyed before that renderer.
class LiquidPass {
 public:
  // Density a lone drop has at its own radius: its visible edge.
  static constexpr float kThreshold = 0.5625f;

  explicit LiquidPass(int cellPx = 4);
  ~LiquidPass();
  LiquidPass(const LiquidPass&) = delete;
  LiquidPass& operator=(const LiquidPass&) = delete;

  // Builds the field for a target of `targetSize` pixels and colours it; then uploads it and
  // draws it over the current target, scaled up with linear filtering.
  void Draw(SDL_Renderer* renderer, std::span<const LiquidDrop> drops, const LiquidStyle& style);

  // The CPU half of Draw, without a renderer.
  void Build(std::span<const LiquidDrop> drops, const LiquidStyle& style, SDL_Point targetSize);

  int CellPx() const { return cell_; }
  int FieldWidth() const { return fieldW_; }
  int FieldHeight() const { return fieldH_; }
  float Density(int x, int y) const { return field_[std::size_t(y) * fieldW_ + x]; }
  // RGBA bytes of one field cell, R first.
  const std::uint8_t* CellColor(int x, int y) const { return &rgba_[(std::size_t(y) * fieldW_ + x) * 4]; }
  // The cells the last Build wrote (empty when there were no drops).
  SDL_Rect Region() const { return region_; }

 private:
  void Resize(SDL_Point targetSize);
  void Splat(std::span<const LiquidDrop> drops);
  void Shade(const LiquidStyle& style);

  int cell_;
  int fieldW_ = 0, fieldH_ = 0;
  std::vector<float> field_;
  std::vector<std::uint8_t> rgba_;
  SDL_Rect region_{0, 0, 0, 0};
  SDL_Texture* texture_ = nullptr;
  SDL_Renderer* textureOwner_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  bool reported_ = false;
};

}  // namespace eng::sdl
