#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sdl/Blur.h"
#include "engine/sdl/LiquidPass.h"
#include "engine/sdl/Overlays.h"
#include "engine/sdl/Painter.h"

namespace eng {
class Camera;
class Image;
class LineRenderer;
class LiquidLayer;
class ParticleSystem;
class MeshRenderer;
class Renderer;
class RawImage;
class SpriteRenderer;
class Text;
class Texture;
class World;
struct UiItem;
}  // namespace eng

namespace eng::sdl {

// Draws what a world shows, reading its render data only. The desktop loop calls Draw once per
// frame after World::Frame (rather than from a Render service) because the renderer belongs to
// the window, which outlives the worlds of scene tests and tools.
//
// A frame, into the game view of the current target: every active camera in increasing depth
// (its background, its draw list, its level's liquid, then its image effects), the user
// interface over them (canvases by sorting order), a full-screen video while one plays, and
// the platform overlays (toast, web page, dialogs) on top.
class SceneRenderer {
 public:
  explicit SceneRenderer(SDL_Renderer* renderer);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  Painter& painter() { return painter_; }
  Overlays& overlays() { return overlays_; }
  LiquidPass& liquid() { return liquid_; }

  // `view` is the game view in target pixels; the screen size becomes its size, so the
  // cameras and the canvas see what is drawn. The rest of the target is cleared black.
  void Draw(World& world, const SDL_Rect& view);

  void DrawCamera(Camera& camera, const SDL_Rect& view);
  void DrawUserInterface(World& world, const SDL_Rect& view);
  void DrawVideo(World& world, const SDL_Rect& view);

 private:
  struct Projection;
  struct TextureRef {
    SDL_Texture* texture = nullptr;
    SDL_FRect uv{0, 0, 1, 1};  // the part of `texture`, v down
  };
  struct MadeTexture {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* texture = nullptr;
    int version = -1, w = 0, h = 0;
  };

  void DrawSprite(const SpriteRenderer& s, const Projection& p);
  // Whether `r` is an unturned opaque picture over the whole of the camera's view.
  bool CoversView(const Renderer* r, const Projection& p);
  void DrawMesh(MeshRenderer& m, const Projection& p);
  void DrawLine(const LineRenderer& l, const Projection& p);
  static std::vector<const ParticleSystem*> ParticleOrder(const Camera& camera);
  void DrawParticles(const ParticleSystem& ps, const Projection& p);
  void DrawLiquid(const LiquidLayer& layer, const Projection& p);
  static void FadeLeftovers(std::vector<LiquidDrop>& drops);
  void DrawImage(const Image& image, const UiItem& item, const SDL_Rect& view);
  void DrawRawImage(const RawImage& raw, const UiItem& item, const SDL_Rect& view);
  void DrawUiText(const Text& text, const UiItem& item, const SDL_Rect& view);
  // A parallelogram of corners bottom-left, bottom-right, top-left (pixels) showing the texture
  // repeated `scale` times from `offset` (texture units from its bottom left).
  void DrawTiledQuad(const TextureRef& tex, SDL_FPoint bl, SDL_FPoint br, SDL_FPoint tl, Vec2 offset, Vec2 scale,
                     SDL_Color color);
  TextureRef Resolve(const std::shared_ptr<Texture>& texture, SDL_FPoint sizePx);
  SDL_Texture* Made(const std::shared_ptr<Texture>& texture);
  const std::string& PicturePath(const std::string& name);

  SDL_Renderer* renderer_;
  Painter painter_;
  int prefetch_ = 0;  // the listener that hands the painter the pictures a loading scene names
  Overlays overlays_;
  LiquidPass liquid_;
  Blur blur_;
  std::map<std::string, std::string> picturePaths_;
  std::map<const Texture*, MadeTexture> made_;
};

}  // namespace eng::sdl
