/*
 * Draws a whole frame with SDL: what each camera sees, then the interface, a playing video and the
 * overlays. Draw walks the cameras and the interface twice, first to gather the pictures they need
 * and then to paint, so a picture asked for only in the second walk misses the joint rasterising.
 * Each camera gets a Projection that turns world points into target pixels, and most drawing goes
 * through one shared painter. Textures built from pixels in memory are kept between frames and
 * dropped once their owner is gone.
 */
#include "engine/sdl/SceneRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Liquid.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderList.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/sdl/FullscreenVideo.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/ViewSpace.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiList.h"

namespace eng::sdl {

namespace {

// More repeats than this are drawn stretched: nobody can see tiles that small.
constexpr float kMaxTiles = 32;

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The point at s along the bottom edge and t up the left edge of a parallelogram; s = t = 1 gives
// the fourth corner, br + tl - bl.
SDL_FPoint Mix(SDL_FPoint bl, SDL_FPoint br, SDL_FPoint tl, float s, float t) {
  return {bl.x + (br.x - bl.x) * s + (tl.x - bl.x) * t, bl.y + (br.y - bl.y) * s + (tl.y - bl.y) * t};
}

// The places in 0..1 along a side where the texture coordinate `from + span * s` crosses a whole
// number, with both ends.
std::vector<float> TileBreaks(float from, float span) {
  // From 0.5 with span 2 the coordinate runs to 2.5 and crosses 1 and 2, which gives 0, 0.25,
  // 0.75, 1. A span near zero would divide by nothing, and one above kMaxTiles is not cut, so both
  // keep just the two ends.
  std::vector<float> breaks{0.f};
  if (std::fabs(span) > 1e-6f && std::fabs(span) <= kMaxTiles) {
    float lo = std::min(from, from + span), hi = std::max(from, from + span);
    for (float k = std::floor(lo) + 1; k < hi; k += 1) breaks.push_back((k - from) / span);
  }
  breaks.push_back(1.f);
  // A negative span yields its crossings in falling order, while the caller needs neighbours that
  // form rising cells.
  std::sort(breaks.begin(), breaks.end());
  return breaks;
}

// Bit n of the mask shows layer n. Layers outside 0..31 count as culled, because shifting by such
// an amount is undefined.
bool Culled(const Camera& camera, const Object& o) {
  return o.layer < 0 || o.layer > 31 || !(unsigned(camera.cullingMask) & (1u << o.layer));
}

// The two types share a name: eng::LiquidStyle is the scene's choice, the unqualified one the look
// handed to the liquid drawing. A value that matches no case ends up as lava.
LiquidStyle StyleOf(eng::LiquidStyle s) {
  switch (s) {
    case eng::LiquidStyle::Acid: return AcidStyle();
    case eng::LiquidStyle::Water: return WaterStyle();
    case eng::LiquidStyle::Lava: break;
  }
  return LavaStyle();
}

// Screen turn of an object in degrees, counter-clockwise as the world turns it.
float TurnOf(const Object& o) { return o.eulerAngles().z; }

}  // namespace

// How a camera maps world points to target pixels.
struct SceneRenderer::Projection {
  Vec3 eye;
  Quat inverse;
  float turn = 0;           // the camera's own turn, degrees
  float pixelsPerUnit = 1;
  SDL_FPoint centre{0, 0};
  SDL_Rect clip{0, 0, 0, 0};

  // The viewport is given in fractions of the view measured from the bottom left, while pixels
  // count down from the top. In a view 600 high, origin 0 and size 0.5 give top = 300, the lower
  // half. With a half height of 5 units those 300 pixels make 30 pixels per unit.
  Projection(const Camera& c, const SDL_Rect& view) {
    float x0 = float(view.x) + c.viewportOrigin.x * float(view.w);
    float w = c.viewportSize.x * float(view.w), h = c.viewportSize.y * float(view.h);
    float top = float(view.y + view.h) - (c.viewportOrigin.y + c.viewportSize.y) * float(view.h);
    eye = c.object().position();
    inverse = c.object().rotation().Inverse();
    turn = TurnOf(c.object());
    float halfHeight = c.HalfExtents().y;
    pixelsPerUnit = halfHeight > 0 ? h / (2 * halfHeight) : 1.f;
    centre = {x0 + w / 2, top + h / 2};
    clip = {int(std::lround(x0)), int(std::lround(top)), int(std::lround(w)), int(std::lround(h))};
  }
  SDL_FPoint ToPixels(Vec3 world) const {
    // The camera's position and turn are undone first, so its eye lands on the viewport's centre.
    // Depth is ignored, and y is subtracted because pixels grow downwards.
    Vec3 local = inverse * (world - eye);
    return {centre.x + local.x * pixelsPerUnit, centre.y - local.y * pixelsPerUnit};
  }
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer), painter_(renderer), overlays_(painter_) {
  prefetch_ = AddPictureNamedListener([this](const std::filesystem::path& file, PixelSize size) {
    painter_.Prefetch(file.string(), size.width, size.height);
  });
}

// The listener holds `this`, so it must be gone before the renderer is.
SceneRenderer::~SceneRenderer() {
  RemovePictureNamedListener(prefetch_);
  for (auto& [key, made] : made_) SDL_DestroyTexture(made.texture);
}

const std::string& SceneRenderer::PicturePath(const std::string& name) {
  auto it = picturePaths_.find(name);
  if (it == picturePaths_.end()) it = picturePaths_.emplace(name, PictureFile(name).string()).first;
  return it->second;
}

void SceneRenderer::Draw(World& world, const SDL_Rect& view) {
  Screen::width = std::max(view.w, 1);
  Screen::height = std::max(view.h, 1);
  painter_.BeginFrame();
  // Once through without drawing, so that pictures never seen before are rasterised together.
  painter_.BeginGathering();
  for (Camera* camera : CameraOrder(world)) DrawCamera(*camera, view);
  DrawUserInterface(world, view);
  painter_.RasteriseGathered();
  SDL_RenderSetClipRect(renderer_, nullptr);
  painter_.Clear({0, 0, 0, 255});
  for (Camera* camera : CameraOrder(world)) DrawCamera(*camera, view);
  DrawUserInterface(world, view);
  // Painted after the interface, so a playing video covers it, while the overlays still come out
  // on top. Neither takes part in the gathering walk.
  DrawVideo(world, view);
  SDL_RenderSetClipRect(renderer_, &view);
  overlays_.Draw(view);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Made textures whose owner is gone are not needed any more.
  for (auto it = made_.begin(); it != made_.end();) {
    if (it->second.owner.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = made_.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneRenderer::DrawCamera(Camera& camera, const SDL_Rect& view) {
  Projection p(camera, view);
  if (p.clip.w <= 0 || p.clip.h <= 0) return;
  SDL_RenderSetClipRect(renderer_, &p.clip);
  std::vector<Renderer*> list = RenderList(camera);
  // Under an opaque backdrop that covers the whole view the clear would never show.
  const bool gathering = painter_.Gathering();
  // Just the first renderer in the list is tested, as the one that lies behind the others.
  if (camera.clearColor && !gathering && !(!list.empty() && CoversView(list.front(), p))) {
    SDL_FRect all{float(p.clip.x), float(p.clip.y), float(p.clip.w), float(p.clip.h)};
    SDL_Color bg = ToSdlColor(camera.backgroundColor);
    bg.a = 255;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderFillRectF(renderer_, &all);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  // Particle systems and the liquid take their places among the sprites by sorting order, each
  // after the sprites of its own order: gas, smoke and liquid behind the walls and pins but in
  // front of the background.
  std::vector<const ParticleSystem*> systems = ParticleOrder(camera);
  const LiquidLayer* layer = camera.object().GetComponent<LiquidLayer>();
  if (layer && !layer->IsActiveAndEnabled()) layer = nullptr;
  std::size_t nextSystem = 0;
  // Draws the waiting particle systems and liquid whose order is strictly below `order`. With
  // sprites at 0 and 2, a system at 0 and liquid at 1, nothing is drawn before sprite 0, and both
  // follow before sprite 2. Both `systems` and `list` have to run in rising order for this to
  // work. Setting `layer` to null marks the liquid as done.
  auto drawUpTo = [&](long long order) {
    while (nextSystem < systems.size() || layer) {
      int ps = nextSystem < systems.size() ? systems[nextSystem]->sortingOrder : INT_MAX;
      int liquid = layer ? layer->sortingOrder : INT_MAX;
      if (std::min<long long>(ps, liquid) >= order) return;
      if (liquid <= ps) {
        DrawLiquid(*layer, p);
        layer = nullptr;
      } else {
        DrawParticles(*systems[nextSystem++], p);
      }
    }
  };
  for (Renderer* r : list) {
    // Particles and liquid use no picture files, so the gathering walk leaves them out.
    if (!gathering) drawUpTo(r->sortingOrder);
    if (auto* s = dynamic_cast<SpriteRenderer*>(r))
      DrawSprite(*s, p);
    else if (auto* m = dynamic_cast<MeshRenderer*>(r))
      DrawMesh(*m, p);
    else if (auto* l = dynamic_cast<LineRenderer*>(r))
      DrawLine(*l, p);
  }
  if (gathering) return;
  // LLONG_MAX lies above any int sorting order, so this draws whatever is still waiting.
  drawUpTo(LLONG_MAX);
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (ImageEffect* effect : ImageEffects(camera)) {
    auto* blur = dynamic_cast<BlurEffect*>(effect);
    if (!blur) continue;
    // blur_ is shared by all cameras, so its settings are copied in afresh before each use.
    blur_.iterations = blur->iterations;
    blur_.blurSpread = blur->blurSpread;
    blur_.Apply(renderer_);
  }
}

// Answers true only when the sprite surely hides the backdrop: full alpha, an opaque picture, the
// same turn as the camera and a box that contains the clip. Wrongly saying no costs one needless
// fill; wrongly saying yes would leave old pixels showing.
bool SceneRenderer::CoversView(const Renderer* r, const Projection& p) {
  auto* s = dynamic_cast<const SpriteRenderer*>(r);
  if (!s || s->sprite.empty() || s->color.a < 1) return false;
  const Object& o = s->object();
  if (std::fabs(p.turn - TurnOf(o)) > 1e-3f) return false;
  const std::string& path = PicturePath(s->sprite.picture);
  if (!painter_.IsOpaque(path)) return false;
  Vec2 size = s->DrawSize();
  Vec3 scale = o.lossyScale();
  float w = std::fabs(size.x * scale.x * p.pixelsPerUnit), h = std::fabs(size.y * scale.y * p.pixelsPerUnit);
  SDL_FPoint c = p.ToPixels(o.position());
  return c.x - w / 2 <= float(p.clip.x) && c.y - h / 2 <= float(p.clip.y) &&
         c.x + w / 2 >= float(p.clip.x + p.clip.w) && c.y + h / 2 >= float(p.clip.y + p.clip.h);
}

void SceneRenderer::DrawSprite(const SpriteRenderer& s, const Projection& p) {
  if (s.sprite.empty()) return;
  const Object& o = s.object();
  Vec2 size = s.DrawSize();
  Vec3 scale = o.lossyScale();
  SDL_FPoint sizePx{size.x * scale.x * p.pixelsPerUnit, size.y * scale.y * p.pixelsPerUnit};
  // The world turns counter-clockwise and the screen the other way, hence camera minus object: an
  // object at 30 degrees under a camera at 10 is drawn at -20. A negative scale reaches the
  // painter as a negative size.
  painter_.DrawPicture(PicturePath(s.sprite.picture), p.ToPixels(o.position()), sizePx, p.turn - TurnOf(o),
                       ToSdlColor(s.color), s.flipX, s.flipY);
}

void SceneRenderer::DrawMesh(MeshRenderer& m, const Projection& p) {
  std::shared_ptr<Material> mat = m.sharedMaterial();
  // The liquid's surface is drawn by the liquid pass from its drops.
  if (!mat || mat->liquid) return;
  const Object& o = m.object();
  Vec2 h = m.size * 0.5f;
  SDL_FPoint bl = p.ToPixels(o.TransformPoint({-h.x, -h.y, 0}));
  SDL_FPoint br = p.ToPixels(o.TransformPoint({h.x, -h.y, 0}));
  SDL_FPoint tl = p.ToPixels(o.TransformPoint({-h.x, h.y, 0}));
  // The quad is a parallelogram, so its fourth corner follows from the other three.
  SDL_FPoint tr{br.x + tl.x - bl.x, br.y + tl.y - bl.y};
  SDL_FRect box{std::min({bl.x, br.x, tl.x, tr.x}), std::min({bl.y, br.y, tl.y, tr.y}), 0, 0};
  box.w = std::max({bl.x, br.x, tl.x, tr.x}) - box.x, box.h = std::max({bl.y, br.y, tl.y, tr.y}) - box.y;
  if (!painter_.Shows(box)) return;
  // Side lengths rather than the bounding box, so that a turned mesh still asks for its texture at
  // the right size.
  SDL_FPoint sizePx{std::hypot(br.x - bl.x, br.y - bl.y), std::hypot(tl.x - bl.x, tl.y - bl.y)};
  TextureRef tex;
  if (mat->mainTexture) {
    // A repeated texture is drawn at the size of one tile.
    Vec2 reps{std::max(std::fabs(mat->mainTextureScale.x), 1.f), std::max(std::fabs(mat->mainTextureScale.y), 1.f)};
    // A mesh 400 pixels wide with scale 4 asks for a picture 100 pixels wide. Scales below 1 count
    // as 1, so a partly shown texture is not requested larger than the quad.
    tex = Resolve(mat->mainTexture, {sizePx.x / reps.x, sizePx.y / reps.y});
    if (!tex.texture) return;
  }
  DrawTiledQuad(tex, bl, br, tl, mat->mainTextureOffset, mat->mainTextureScale, ToSdlColor(mat->color));
}

void SceneRenderer::DrawLine(const LineRenderer& l, const Projection& p) {
  std::vector<Vec3> pts = l.WorldPoints();
  if (pts.size() < 2) return;
  Color tint = Color::White();
  if (auto mat = l.sharedMaterial()) tint = mat->color;
  std::vector<SDL_FPoint> px;
  px.reserve(pts.size());
  for (Vec3 w : pts) px.push_back(p.ToPixels(w));
  if (l.startWidth == l.endWidth && l.startColor == l.endColor) {
    painter_.DrawLine(px, l.startWidth * p.pixelsPerUnit, ToSdlColor(Times(l.startColor, tint)));
    return;
  }
  // Width and colour run from start to end; each segment takes the value at its middle.
  for (std::size_t i = 0; i + 1 < px.size(); ++i) {
    // Five points make four segments, which take t = 0.125, 0.375, 0.625 and 0.875. The run goes
    // by segment count, not by length.
    float t = (float(i) + 0.5f) / float(px.size() - 1);
    SDL_FPoint seg[2] = {px[i], px[i + 1]};
    painter_.DrawLine(seg, Lerp(l.startWidth, l.endWidth, t) * p.pixelsPerUnit,
                      ToSdlColor(Times(Lerp(l.startColor, l.endColor, t), tint)));
  }
}

std::vector<const ParticleSystem*> SceneRenderer::ParticleOrder(const Camera& camera) {
  std::vector<const ParticleSystem*> out;
  for (auto& root : camera.world().roots())
    for (const ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>())
      if (ps->IsActiveAndEnabled() && !Culled(camera, ps->object()) && !ps->particles().empty()) out.push_back(ps);
  // A stable sort keeps systems of equal order in the order of the scene's tree, so they do not
  // swap between frames.
  std::stable_sort(out.begin(), out.end(),
                   [](const ParticleSystem* a, const ParticleSystem* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void SceneRenderer::DrawParticles(const ParticleSystem& ps, const Projection& p) {
  float scale = std::fabs(ps.object().lossyScale().x);
  for (const Particle& particle : ps.particles()) {
    float d = particle.size * scale * p.pixelsPerUnit;
    if (d < 0.5f || particle.color.a <= 0) continue;
    SDL_FPoint c = p.ToPixels(ps.WorldPosition(particle));
    // Particles fade out over the last part of their lives.
    Color color = particle.color;
    // The fade covers the last quarter: at age 1.8 of 2 a tenth of the life is left, and alpha is
    // multiplied by 0.4. A lifetime of zero or less means no fade.
    float left = particle.lifetime > 0 ? 1 - particle.age / particle.lifetime : 1;
    color.a *= Clamp01(left * 4);
    // A corner radius of half the side turns the square into a disc.
    painter_.FillRoundedRect({c.x - d / 2, c.y - d / 2, d, d}, d / 2, ToSdlColor(color));
  }
}

void SceneRenderer::DrawLiquid(const LiquidLayer& layer, const Projection& p) {
  // One body per liquid: the level's own, and drops that have a look of their own.
  eng::LiquidStyle levelStyle = layer.CurrentStyle();
  // Indexed by the style's number, so the three styles have to be 0 to 2; a further style needs a
  // larger array and a place in the loop below.
  std::vector<LiquidDrop> drops[3];
  for (const eng::LiquidDrop* d : layer.Drops()) {
    const Object& o = d->object();
    Vec3 s = o.lossyScale();
    // An unevenly scaled drop stays round and takes the larger of its two scales.
    drops[int(d->StyleUnder(levelStyle))].push_back(
        {p.ToPixels(o.position()), d->radius * std::max(std::fabs(s.x), std::fabs(s.y)) * p.pixelsPerUnit});
  }
  for (eng::LiquidStyle style : {eng::LiquidStyle::Water, eng::LiquidStyle::Acid, eng::LiquidStyle::Lava}) {
    std::vector<LiquidDrop>& body = drops[int(style)];
    if (body.empty()) continue;
    FadeLeftovers(body);
    LiquidStyle look = StyleOf(style);
    look.time = float(layer.world().time().time);
    liquid_.Draw(renderer_, body, look);
  }
}

// A drop with no other drop near it is a leftover: it shows as a small droplet instead of a
// full-sized marble, and grows back into the body as soon as drops gather round it again.
void SceneRenderer::FadeLeftovers(std::vector<LiquidDrop>& drops) {
  constexpr float kNear = 2.6f;      // radii: closer than this, two drops are one body
  constexpr float kLoneWeight = 0.66f;
  for (std::size_t i = 0; i < drops.size(); ++i) {
    int near = 0;
    for (std::size_t j = 0; j < drops.size() && near < 2; ++j) {
      if (i == j) continue;
      float dx = drops[i].center.x - drops[j].center.x, dy = drops[i].center.y - drops[j].center.y;
      // Two drops of radius 10 are near within 26 pixels. The larger radius counts, so nearness
      // holds both ways, and comparing squares saves a root.
      float reach = kNear * std::max(drops[i].radius, drops[j].radius);
      if (dx * dx + dy * dy < reach * reach) ++near;
    }
    // The weight rises in steps, 0.66, 0.85 and 1, and the count stops at two neighbours because
    // more change nothing. Drops of another style do not count, since each body is passed in
    // separately.
    drops[i].weight = near == 0 ? kLoneWeight : near == 1 ? 0.85f : 1.f;
  }
}

void SceneRenderer::DrawUserInterface(World& world, const SDL_Rect& view) {
  SDL_RenderSetClipRect(renderer_, &view);
  // Items are painted in list order, later ones over earlier ones. A graphic that is none of the
  // three types draws nothing.
  for (const UiItem& item : UiDrawList(world)) {
    if (!item.graphic || item.tint.a <= 0) continue;
    if (auto* text = dynamic_cast<const Text*>(item.graphic))
      DrawUiText(*text, item, view);
    else if (auto* image = dynamic_cast<const Image*>(item.graphic))
      DrawImage(*image, item, view);
    else if (auto* raw = dynamic_cast<const RawImage*>(item.graphic))
      DrawRawImage(*raw, item, view);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::DrawImage(const Image& image, const UiItem& item, const SDL_Rect& view) {
  ScreenRect r = item.rect;
  if (image.preserveAspect && !image.sprite.empty() && r.w > 0 && r.h > 0) {
    float aspect = image.sprite.aspect();
    // Shrinks the longer side and centres the rest: a 200 x 100 box with a square sprite becomes
    // 100 x 100, moved 50 to the right.
    if (r.w / r.h > aspect) {
      float w = r.h * aspect;
      r = {r.x + (r.w - w) / 2, r.y, w, r.h};
    } else {
      float h = r.w / aspect;
      r = {r.x, r.y + (r.h - h) / 2, r.w, h};
    }
  }
  SDL_FRect px = CanvasToPixels(r, view);
  SDL_Color tint = ToSdlColor(item.tint);
  if (image.sprite.empty()) {
    // A plain box in its colour: backdrops and dimmers.
    if (image.fillMethod == eng::FillMethod::Horizontal) px.w *= image.fillAmount();
    painter_.FillRect(px, tint);
    return;
  }
  const std::string& path = PicturePath(image.sprite.picture);
  if (image.fillMethod == eng::FillMethod::None) {
    const Canvas* canvas = image.object().GetComponentInParent<Canvas>();
    // Only the turn relative to the canvas counts, so a canvas that is itself turned does not tilt
    // its images. Plain boxes and filled images are drawn without any turn.
    float turn = TurnOf(image.object()) - (canvas ? TurnOf(canvas->object()) : 0.f);
    painter_.DrawPicture(path, {px.x + px.w / 2, px.y + px.h / 2}, {px.w, px.h}, -turn, tint);
    return;
  }
  painter_.DrawImageFilled(path, px, tint, image.fillAmount(),
                           image.fillMethod == eng::FillMethod::Horizontal ? sdl::FillMethod::Horizontal
                                                                      : sdl::FillMethod::Radial360);
}

void SceneRenderer::DrawRawImage(const RawImage& raw, const UiItem& item, const SDL_Rect& view) {
  SDL_FRect px = CanvasToPixels(item.rect, view);
  if (px.w <= 0 || px.h <= 0) return;
  SDL_Color tint = ToSdlColor(item.tint);
  TextureRef tex;
  if (raw.texture) {
    // The box shows just a part of the texture, so the whole is asked for larger: 200 pixels
    // showing half the width need a texture 400 wide. The lower limit keeps a zero-sized uvRect
    // from dividing by zero.
    tex = Resolve(raw.texture, {px.w / std::max(raw.uvRect.w, 1e-3f), px.h / std::max(raw.uvRect.h, 1e-3f)});
    if (!tex.texture) return;
  }
  SDL_FPoint bl{px.x, px.y + px.h}, br{px.x + px.w, px.y + px.h}, tl{px.x, px.y};
  DrawTiledQuad(tex, bl, br, tl, {raw.uvRect.x, raw.uvRect.y}, {raw.uvRect.w, raw.uvRect.h}, tint);
}

void SceneRenderer::DrawUiText(const Text& text, const UiItem& item, const SDL_Rect& view) {
  if (text.text.empty()) return;
  // The box's size against the unscaled box gives the object's scale and the press squeeze.
  float k = 1;
  if (const UIRect* rect = text.object().GetComponent<UIRect>(); rect && rect->size.y > 0)
    k = item.rect.h / rect->size.y;
  float scale = CanvasPixelScale(view) * k;
  int fontPx = int(std::lround(text.fontSize * scale));
  if (fontPx <= 0) return;
  // An outline that is switched on stays at least one pixel wide, however small the text gets.
  int outline = text.outline ? std::max(1, int(std::lround(text.outlineWidth * scale))) : 0;
  // The alignment's number counts across rows of three: 4 gives 0.5, 0.5, the middle, and 5 gives
  // 1, 0.5, the right end of the middle row.
  int a = int(text.alignment);
  TextPlace place{float(a % 3) * 0.5f, float(a / 3) * 0.5f};
  SDL_FRect px = CanvasToPixels(item.rect, view);
  SDL_Color outlineColor = ToSdlColor(text.outlineColor);
  // The outline has a colour of its own, so it has to be given the item's fade separately.
  outlineColor.a = Uint8(float(outlineColor.a) * Clamp01(item.tint.a));
  DrawTextInBox(painter_, text.text, fontPx, px, place, ToSdlColor(item.tint), outline, outlineColor);
}

void SceneRenderer::DrawVideo(World& world, const SDL_Rect& view) {
  auto* video = world.Get<FullscreenVideo>();
  if (!video || !video->IsPlaying()) return;
  // Black goes down first, so the bars beside the picture are black and the scene stays hidden
  // while no frame is ready.
  painter_.FillRect({float(view.x), float(view.y), float(view.w), float(view.h)}, {0, 0, 0, 255});
  const VideoFrame& frame = video->player().CurrentFrame();
  if (frame.rgba.empty()) return;
  VideoRect fit = FitRect(frame.w, frame.h, view.w, view.h);
  painter_.DrawRawRGBA(frame.rgba.data(), frame.w, frame.h,
                       {float(view.x + fit.x), float(view.y + fit.y), float(fit.w), float(fit.h)});
}

// Repeats by cutting the quad into cells at whole texture coordinates instead of letting the
// texture wrap, since `tex.uv` may be just a part of a larger texture whose neighbours would show.
// Each cell has its own four vertices, because the coordinate jumps from 1 back to 0 at a shared
// edge.
void SceneRenderer::DrawTiledQuad(const TextureRef& tex, SDL_FPoint bl, SDL_FPoint br, SDL_FPoint tl, Vec2 offset,
                                  Vec2 scale, SDL_Color color) {
  std::vector<float> across = TileBreaks(offset.x, scale.x);
  std::vector<float> up = TileBreaks(offset.y, scale.y);
  bool tiled = std::fabs(scale.x) <= kMaxTiles && std::fabs(scale.y) <= kMaxTiles;
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  for (std::size_t i = 0; i + 1 < across.size(); ++i) {
    for (std::size_t j = 0; j + 1 < up.size(); ++j) {
      float s0 = across[i], s1 = across[i + 1], t0 = up[j], t1 = up[j + 1];
      // The tile this cell is in, and its texture coordinates inside that tile.
      float u0 = offset.x + scale.x * s0, u1 = offset.x + scale.x * s1;
      float v0 = offset.y + scale.y * t0, v1 = offset.y + scale.y * t1;
      // The middle of the cell names its tile, since the edges lie on whole numbers: 1 to 2 has
      // middle 1.5, tile 1, and so runs from 0 to 1. Without tiling, coordinates 0 and 40 are
      // clamped to 0 and 1, one stretched picture.
      float ku = tiled ? std::floor((u0 + u1) / 2) : 0.f, kv = tiled ? std::floor((v0 + v1) / 2) : 0.f;
      auto uvAt = [&](float u, float v) {
        float fu = Clamp01(tiled ? u - ku : u), fv = Clamp01(tiled ? v - kv : v);
        // v grows upwards while texture rows count from the top, hence 1 - fv.
        return SDL_FPoint{Clamp01(tex.uv.x + fu * tex.uv.w), Clamp01(tex.uv.y + (1 - fv) * tex.uv.h)};
      };
      int base = int(verts.size());
      const float ss[4] = {s0, s1, s1, s0}, ts[4] = {t0, t0, t1, t1};
      const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
      for (int c = 0; c < 4; ++c)
        verts.push_back({Mix(bl, br, tl, ss[c], ts[c]), color, uvAt(us[c], vs[c])});
      indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  if (tex.texture) {
    // The colour travels in the vertices; a tint left on the texture by another draw would
    // multiply with it.
    SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex.texture, 255);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  painter_.DrawTriangles(tex.texture, verts, indices);
}

// Looks for the texture's content in a fixed order: source region, pixels, file, named picture. A
// result without a texture tells the callers to draw nothing.
SceneRenderer::TextureRef SceneRenderer::Resolve(const std::shared_ptr<Texture>& t, SDL_FPoint sizePx) {
  if (!t) return {};
  if (t->source) {
    const Texture& src = *t->source;
    if (!src.readable()) return {};
    // The tile is a part of its source: the source is drawn at the size that makes the tile
    // `sizePx`.
    float fx = t->region.w > 0 ? float(src.size.width) / float(t->region.w) : 1.f;
    float fy = t->region.h > 0 ? float(src.size.height) / float(t->region.h) : 1.f;
    // A 64-pixel region of a 256-pixel source that should appear 50 pixels wide asks for the
    // source at 200. The region is then mapped into the source's own uv, so a tile of a tile works
    // as well.
    TextureRef whole = Resolve(std::const_pointer_cast<Texture>(t->source), {sizePx.x * fx, sizePx.y * fy});
    if (!whole.texture) return {};
    float w = float(src.size.width), h = float(src.size.height);
    whole.uv = {whole.uv.x + float(t->region.x) / w * whole.uv.w, whole.uv.y + float(t->region.y) / h * whole.uv.h,
                float(t->region.w) / w * whole.uv.w, float(t->region.h) / h * whole.uv.h};
    return whole;
  }
  if (!t->pixels.empty()) return {Made(t)};
  if (!t->file.empty()) return {painter_.PictureTexture(t->file.string(), sizePx)};
  if (!t->picture.empty()) return {painter_.PictureTexture(PicturePath(t->picture), sizePx)};
  return {};
}

SDL_Texture* SceneRenderer::Made(const std::shared_ptr<Texture>& t) {
  int w = t->size.width, h = t->size.height;
  // Four bytes per pixel are uploaded below, so a shorter buffer is refused before SDL could read
  // past its end.
  if (w <= 0 || h <= 0 || t->pixels.size() < std::size_t(w) * std::size_t(h) * 4) return nullptr;
  // Keyed by address without keeping the texture alive; the weak owner tells whether the entry
  // still belongs to this one.
  MadeTexture& made = made_[t.get()];
  if (made.owner.lock() != t) {  // a new texture at the address of one that is gone
    if (made.texture) SDL_DestroyTexture(made.texture);
    made = MadeTexture{t, nullptr, -1, 0, 0};
  }
  if (!made.texture || made.w != w || made.h != h) {
    if (made.texture) SDL_DestroyTexture(made.texture);
    made.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!made.texture) return nullptr;
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
    made.w = w, made.h = h, made.version = -1;
  }
  // Pixels are uploaded only when the version differs, so a change to them shows only once the
  // version has moved too. A fresh texture starts at -1 to force its first upload.
  if (made.version != t->version()) {
    SDL_UpdateTexture(made.texture, nullptr, t->pixels.data(), w * 4);
    made.version = t->version();
  }
  return made.texture;
}

}  // namespace eng::sdl
