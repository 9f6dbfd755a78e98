#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace eng::sdl {

enum class TextAlign { Left, Center, Right };

// How an image reveals itself as its fill amount grows from 0 to 1.
enum class FillMethod { Horizontal, Radial360 };

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
inline constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The size of the current render target (the target texture if one is set, else the output).
SDL_Point TargetSize(SDL_Renderer* renderer);

// No one draw is larger than this many times the target's longer side. That is more than any
// level shows at rest (its background is about 2.4 screens tall), so only the camera's opening
// zoom and stray sizes are bounded; what they would draw past the bound lies outside the target
// and is cut away.
inline constexpr float kLargestDrawInTargets = 4;

class Rasteriser;

// Low-level drawing on an SDL_Renderer. Every position and size is in pixels of the current
// render target (y down); the caller maps its own coordinates to pixels. Pictures and text are
// cached as textures, so one Painter belongs to one renderer and must die before it.
// A picture or font that cannot be loaded is reported once and then silently skipped.
// What lies wholly outside the clip rectangle (or the target) is skipped before any work, and a
// draw larger than kLargestDrawInTargets is cut down to the part that can show, so a sprite
// many screens across costs about as much as one screen.
//
// An SVG picture is rasterised at a few sizes (SvgSizeBucket), never larger than the target's
// longer side: a picture drawn larger than the screen is enlarged from that. The first time a
// picture shows it is rasterised on the spot; a picture that then needs another size keeps
// drawing from the size it has while the new one is made on a worker thread, so a zoom never
// stalls a frame. The rasters are kept within a byte budget, the least recently drawn going first.
//
// On SDL's software renderer, which scales a copy through a temporary surface of the
// destination's size, every picture is drawn from a copy made at its on-screen size (only the
// part that shows, for one larger than the target), kept while it is drawn at that size; an
// opaque picture is copied without blending.
class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }

  void Clear(SDL_Color color);

  // Starts a frame: takes in the pictures the worker has finished and lets go of what the byte
  // budgets cannot keep. Without it nothing is ever let go (tests drawing one picture).
  void BeginFrame();
  // Bytes of rasterised pictures and of on-screen-size copies kept now.
  std::size_t PictureBytes() const { return pictureBytes_; }
  std::size_t CopyBytes() const { return copyBytes_; }
  void SetBudgets(std::size_t pictureBytes, std::size_t copyBytes) {
    pictureBudget_ = pictureBytes, copyBudget_ = copyBytes;
  }
  static constexpr std::size_t kPictureBudget = 32u << 20, kCopyBudget = 48u << 20;
  // Whether the picture is known (rasterised) to cover its whole box without transparency.
  bool IsOpaque(const std::string& path) const;
  // Waits for the worker to finish what it was asked (tests and benchmarks).
  void FinishRasterising();
  // A frame can be gone through twice: first gathering, when nothing is drawn and the pictures
  // that have never been rasterised are only noted, then RasteriseGathered makes them all at
  // once on every core, so a frame full of new pictures (a level's first) costs about as much
  // as its largest picture rather than the sum of them all.
  void BeginGathering();
  void RasteriseGathered();
  // A picture a scene being loaded names, `w` x `h` as its file declares. One made for the full
  // reference screen (a level's backdrop, the slowest to rasterise by far) is started on the
  // worker at the size the screen needs, so that it is made while the rest of the scene loads;
  // the frame that first needs it waits for it rather than making it again. Calls from another
  // thread than the painter's are ignored.
  void Prefetch(const std::string& path, int w, int h);
  static constexpr int kScreenSizedPicture = 1920;
  bool Gathering() const { return gathering_; }

  // Draws a PNG or SVG picture centred on `centerPx`, stretched to `sizePx`, turned clockwise
  // on screen by `rotationDeg` about its centre and multiplied by `tint`.
  void DrawPicture(const std::string& path, SDL_FPoint centerPx, SDL_FPoint sizePx, float rotationDeg,
                   SDL_Color tint = {255, 255, 255, 255}, bool flipX = false, bool flipY = false);

  // Draws tightly packed 8-bit RGBA pixels (R first in memory) stretched over `dest`, through a
  // streaming texture of that size.
  void DrawRawRGBA(const std::uint8_t* pixels, int w, int h, SDL_FRect dest);

  // Triangles as SDL_RenderGeometry draws them, culled and cut to what can show.
  void DrawTriangles(SDL_Texture* texture, std::span<const SDL_Vertex> verts, std::span<const int> indices);

  // Where drawing can land now: the clip rectangle within the target (the whole target when
  // there is no clip rectangle).
  SDL_Rect DrawArea() const;
  // Whether any of `box` (target pixels) can show in the draw area.
  bool Shows(SDL_FRect box) const;

  void FillRect(SDL_FRect rect, SDL_Color color);
  void FillRoundedRect(SDL_FRect rect, float radius, SDL_Color color);
  // A polyline `widthPx` thick with mitred joints.
  void DrawLine(std::span<const SDL_FPoint> points, float widthPx, SDL_Color color);

  // Draws only the filled part of a picture: Horizontal grows from the left edge, Radial360
  // sweeps clockwise from the top around the centre of `dest`.
  void DrawImageFilled(const std::string& path, SDL_FRect dest, SDL_Color color, float fillAmount,
                       FillMethod method);

  // Font used by the text calls; one that fails to open falls back to DejaVu Sans Bold.
  void SetFontPath(std::string path);
  const std::string& FontPath() const { return fontPath_; }
  // `destPoint` is the top of the line box; its x is the left edge, the centre or the right
  // edge according to `align`. The outline grows the box by `outlinePx` on every side.
  void DrawText(std::string_view text, int fontPx, SDL_FPoint destPoint, TextAlign align, SDL_Color color,
                int outlinePx = 0, SDL_Color outlineColor = {0, 0, 0, 255});
  // Width and height in pixels of the box DrawText fills for the same arguments.
  SDL_Point MeasureText(std::string_view text, int fontPx, int outlinePx = 0);

  // Picture as a texture for `sizePx`; null when it cannot be loaded. Valid until the next call.
  SDL_Texture* PictureTexture(const std::string& path, SDL_FPoint sizePx);

  static int SvgSizeBucket(float sizePx);
  static constexpr std::size_t kTextCacheCapacity = 256;
  static constexpr std::size_t kTextBudget = 8u << 20;  // bytes of text pictures kept
  std::size_t CachedTextCount() const { return textCache_.size(); }

 private:
  struct TextKey {
    std::string text;
    int size, outline, align;
    std::uint32_t color, outlineColor;
    auto operator<=>(const TextKey&) const = default;
  };
  struct TextEntry {
    SDL_Texture* texture;
    int w, h;
    std::list<TextKey>::iterator lru;
  };

  struct PictureKey {
    std::string path;
    int bucket;  // 0: a PNG at its own size
    auto operator<=>(const PictureKey&) const = default;
  };
  struct Picture {
    SDL_Texture* texture = nullptr;  // made when first needed on the software renderer
    SDL_Surface* surface = nullptr;  // software renderer: what copies are made from
    int w = 0, h = 0;
    bool opaque = false, failed = false;
    std::size_t bytes = 0;
    std::uint64_t used = 0;
  };
  struct CopyKey {
    std::string path;
    int w, h, flip;
    auto operator<=>(const CopyKey&) const = default;
  };
  struct CopyEntry {
    SDL_Texture* texture = nullptr;
    SDL_Rect crop{0, 0, 0, 0};  // the part of the w x h picture it holds, as shown (flipped)
    const SDL_Surface* from = nullptr;
    std::size_t bytes = 0;
    std::uint64_t used = 0;
  };

  struct GatheredText {
    std::string text;
    int size;
    TextAlign align;
    SDL_Color color;
    int outline;
    SDL_Color outlineColor;
  };
  class GatherWork;

  Picture* Raster(const std::string& path, int bucket);
  void Gather(const PictureKey& key);
  // Installs what the worker has finished.
  void TakeFinished();
  void Install(const PictureKey& key, SDL_Surface* surface, bool opaque);
  SDL_Texture* TextureOf(Picture& picture);
  int BucketFor(const std::string& path, SDL_FPoint sizePx) const;
  bool DrawCopy(const std::string& path, const Picture& picture, SDL_FRect dest, double angleDeg, int flip,
                SDL_Color tint, bool draw = true);
  void Evict();
  // The texture stretched over `dest`, turned clockwise by `angleDeg` about its centre.
  void Copy(SDL_Texture* texture, SDL_FRect dest, double angleDeg, SDL_RendererFlip flip);
  float LargestDraw() const;
  void ReportOnce(const std::string& what, const std::string& why);
  TTF_Font* Font(int px, int outline);
  TTF_Font* OpenFont(const std::string& path, int px);
  static TextKey TextKeyOf(std::string_view text, int fontPx, TextAlign align, SDL_Color color, int outlinePx,
                           SDL_Color outlineColor);
  const TextEntry* TextTexture(std::string_view text, int fontPx, TextAlign align, SDL_Color color,
                               int outlinePx, SDL_Color outlineColor);

  SDL_Renderer* renderer_;
  std::string fontPath_ = kDefaultFontPath;
  bool software_ = false;
  Uint32 copyFormat_ = SDL_PIXELFORMAT_RGBA32, opaqueFormat_ = SDL_PIXELFORMAT_RGBA32;
  std::map<PictureKey, Picture> pictures_;
  std::map<CopyKey, CopyEntry> copies_;
  std::unique_ptr<Rasteriser> rasteriser_;
  std::uint64_t frame_ = 0;
  bool gathering_ = false;
  std::vector<PictureKey> gathered_;
  std::vector<GatheredText> gatheredTexts_;
  std::unique_ptr<GatherWork> gatherWork_;
  std::set<PictureKey> prefetched_;  // asked of the worker by Prefetch, not yet back
  std::thread::id thread_ = std::this_thread::get_id();
  std::size_t pictureBytes_ = 0, copyBytes_ = 0;
  std::size_t pictureBudget_ = kPictureBudget, copyBudget_ = kCopyBudget;
  std::set<std::string> reported_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;                 // (px, outline)
  // The bytes of each font file opened, which its fonts read from as long as they are open;
  // empty for one that could not be read.
  std::map<std::string, std::string> fontFiles_;
  static constexpr Sint64 kLargestFontFile = 64 << 20;
  struct MeasureKey {
    std::string text;
    int size, outline;
    auto operator<=>(const MeasureKey&) const = default;
  };
  std::map<MeasureKey, SDL_Point> measured_;
  static constexpr std::size_t kMeasureCapacity = 2048;
  bool fontFailed_ = false;
  std::map<TextKey, TextEntry> textCache_;
  std::list<TextKey> textLru_;                                     // front: most recently used
  std::size_t textBytes_ = 0;
  // Streaming textures by size: a video and a downloaded picture on one page keep their own.
  static constexpr std::size_t kRawTextureCapacity = 4;
  std::map<std::pair<int, int>, SDL_Texture*> raw_;
};

}  // namespace eng::sdl
