#include "engine/sdl/Painter.h"

#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <cstring>
#include <thread>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Cores.h"
#include "engine/sdl/Rasteriser.h"

namespace eng::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

SDL_Vertex Vertex(float x, float y, SDL_Color c, float u = 0, float v = 0) {
  return SDL_Vertex{SDL_FPoint{x, y}, c, SDL_FPoint{u, v}};
}

bool EndsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return ext == ".svg";
}

std::uint32_t Pack(SDL_Color c) {
  return (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) | (std::uint32_t(c.b) << 8) | c.a;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// Where a ray from the centre, `angle` radians clockwise from straight up, leaves a box of
// half-extents (hw, hh).
SDL_FPoint BoxEdgeAt(float angle, float hw, float hh) {
  float dx = std::sin(angle), dy = -std::cos(angle);
  float t = 1e30f;
  if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
  if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
  return {dx * t, dy * t};
}

// How far past the draw area a draw still counts as showing: filtering can reach a pixel over.
constexpr float kMargin = 1;

// The axis-aligned bounds of `r` turned clockwise by `angleDeg` about its centre.
SDL_FRect TurnedBounds(SDL_FRect r, double angleDeg) {
  if (angleDeg == 0) return r;
  double a = angleDeg * kPi / 180, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  double w = r.w * c + r.h * s, h = r.w * s + r.h * c;
  double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0;
  return {float(cx - w / 2), float(cy - h / 2), float(w), float(h)};
}

SDL_FRect BoundsOf(std::span<const SDL_Vertex> verts) {
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const SDL_Vertex& v : verts) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& b, double t) {
  auto mix = [t](float p, float q) { return float(p + (q - p) * t); };
  auto mixColour = [t](Uint8 p, Uint8 q) { return Uint8(std::lround(p + (q - p) * t)); };
  // SDL refuses the whole call when a texture coordinate strays outside 0..1 by a rounding.
  auto mixUv = [&](float p, float q) { return std::clamp(mix(p, q), 0.f, 1.f); };
  return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
          {mixColour(a.color.r, b.color.r), mixColour(a.color.g, b.color.g), mixColour(a.color.b, b.color.b),
           mixColour(a.color.a, b.color.a)},
          {mixUv(a.tex_coord.x, b.tex_coord.x), mixUv(a.tex_coord.y, b.tex_coord.y)}};
}

// Cuts a convex polygon down to the side of the line `x = limit` (or `y = limit`) that `below`
// names, interpolating position, colour and texture coordinates at the cut.
void CutPolygon(std::vector<SDL_Vertex>& poly, bool alongX, double limit, bool below) {
  std::vector<SDL_Vertex> kept;
  auto outside = [&](const SDL_Vertex& v) {
    double d = (alongX ? v.position.x : v.position.y) - limit;
    return below ? d : -d;
  };
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const SDL_Vertex& a = poly[i];
    const SDL_Vertex& b = poly[(i + 1) % poly.size()];
    double da = outside(a), db = outside(b);
    if (da <= 0) kept.push_back(a);
    if ((da <= 0) != (db <= 0)) kept.push_back(Between(a, b, da / (da - db)));
  }
  poly.swap(kept);
}

}  // namespace

// The SVGs a gathered frame names are made on worker threads from the moment each is named, so
// that they are being made while the rest of the frame is gathered and its texts are set. The
// workers wait for the next frame with new pictures between times.
class Painter::GatherWork {
 public:
  explicit GatherWork(Uint32 format) : format_(format) {
    // The painter's own thread joins in at the end, so one core is left to it meanwhile.
    const int threads = std::max(2, UsableCores()) - 1;
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Serve(); });
  }
  ~GatherWork() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (RasterResult& r : made_)
      if (r.surface) SDL_FreeSurface(r.surface);
  }
  GatherWork(const GatherWork&) = delete;
  GatherWork& operator=(const GatherWork&) = delete;

  void Add(const PictureKey& key) {
    {
      std::lock_guard lock(mutex_);
      keys_.push_back(key);
      made_.emplace_back();
    }
    wake_.notify_one();
  }
  // Makes what is left alongside the workers and hands over every picture, in the order named.
  std::vector<std::pair<PictureKey, RasterResult>> Finish() {
    std::unique_lock lock(mutex_);
    while (next_ < keys_.size()) MakeNext(lock);
    done_.wait(lock, [this] { return finished_ == keys_.size(); });
    std::vector<std::pair<PictureKey, RasterResult>> out;
    for (std::size_t i = 0; i < keys_.size(); ++i) out.emplace_back(std::move(keys_[i]), std::move(made_[i]));
    keys_.clear(), made_.clear();
    next_ = finished_ = 0;
    return out;
  }

 private:
  void Serve() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stop_ || next_ < keys_.size(); });
      if (stop_) return;
      MakeNext(lock);
    }
  }
  // Called with the lock held, which it lets go of while the picture is made.
  void MakeNext(std::unique_lock<std::mutex>& lock) {
    const std::size_t i = next_++;
    PictureKey key = keys_[i];
    lock.unlock();
    RasterResult r = RasterisePicture(key.path, key.bucket, format_);
    lock.lock();
    made_[i] = std::move(r);
    if (++finished_ == keys_.size()) done_.notify_all();
  }

  const Uint32 format_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<PictureKey> keys_;
  std::deque<RasterResult> made_;
  std::size_t next_ = 0, finished_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

SDL_Point TargetSize(SDL_Renderer* renderer) {
  SDL_Point size{0, 0};
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
    SDL_QueryTexture(target, nullptr, nullptr, &size.x, &size.y);
  } else {
    SDL_GetRendererOutputSize(renderer, &size.x, &size.y);
  }
  return size;
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
#ifdef __GLIBC__
  // Rasters and copies of pictures come and go by the megabyte as levels and zooms change. The C
  // library would otherwise raise its threshold for mapping such blocks of their own after the
  // first is freed, and then carve them from the heap, which the holes they leave keep growing.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  if (TTF_Init() != 0) ReportOnce("SDL_ttf", TTF_GetError());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
  if (software_) {
    // Copies in the output's own layout blit without conversion; a window without alpha takes
    // the matching layout with it.
    Uint32 output = SDL_PIXELFORMAT_RGBA32;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) output = SDL_GetWindowPixelFormat(window);
    if (SDL_BYTESPERPIXEL(output) != 4) output = SDL_PIXELFORMAT_ARGB8888;
    opaqueFormat_ = output;
    copyFormat_ = SDL_ISPIXELFORMAT_ALPHA(output)         ? output
                  : output == Uint32(SDL_PIXELFORMAT_BGR888) ? Uint32(SDL_PIXELFORMAT_ABGR8888)
                                                             : Uint32(SDL_PIXELFORMAT_ARGB8888);
  }
  rasteriser_ = std::make_unique<Rasteriser>(copyFormat_);
  gatherWork_ = std::make_unique<GatherWork>(copyFormat_);
}

Painter::~Painter() {
  rasteriser_.reset();
  gatherWork_.reset();
  for (auto& [key, picture] : pictures_) {
    if (picture.texture) SDL_DestroyTexture(picture.texture);
    if (picture.surface) SDL_FreeSurface(picture.surface);
  }
  for (auto& [key, copy] : copies_) SDL_DestroyTexture(copy.texture);
  for (auto& [key, entry] : textCache_) SDL_DestroyTexture(entry.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  for (auto& [key, texture] : raw_) SDL_DestroyTexture(texture);
  TTF_Quit();
}

void Painter::ReportOnce(const std::string& what, const std::string& why) {
  if (reported_.insert(what).second)
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "painter: cannot use %s: %s", what.c_str(), why.c_str());
}

void Painter::Clear(SDL_Color color) {
  if (gathering_) return;
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderClear(renderer_);
}

int Painter::SvgSizeBucket(float sizePx) {
  // Powers of two and the halfway steps between them: at most 1.5x the pixels needed, and a
  // picture that changes size a little (a punch-scale) stays on one texture.
  int needed = sizePx > 1 ? int(std::ceil(std::min(sizePx, 4096.f))) : 1;
  int bucket = 16;
  while (bucket < needed && bucket < 4096) {
    int half = bucket + bucket / 2;
    if (half >= needed) return half;
    bucket *= 2;
  }
  return bucket;
}

int Painter::BucketFor(const std::string& path, SDL_FPoint sizePx) const {
  if (!EndsWithSvg(path)) return 0;
  // Never finer than the screen can show: a picture drawn larger than the target is enlarged.
  SDL_Point target = TargetSize(renderer_);
  float screen = float(std::max({target.x, target.y, 16}));
  return SvgSizeBucket(std::min({std::max(std::fabs(sizePx.x), std::fabs(sizePx.y)), screen, LargestDraw()}));
}

void Painter::Install(const PictureKey& key, SDL_Surface* surface, bool opaque) {
  Picture& picture = pictures_[key];
  if (picture.texture) SDL_DestroyTexture(picture.texture);
  if (picture.surface) SDL_FreeSurface(picture.surface);
  pictureBytes_ -= picture.bytes;
  picture = Picture{};
  picture.used = frame_;
  if (!surface) {
    picture.failed = true;
    return;
  }
  picture.w = surface->w, picture.h = surface->h, picture.opaque = opaque;
  picture.bytes = std::size_t(surface->pitch) * std::size_t(surface->h);
  if (software_) {
    picture.surface = surface;
  } else {
    picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!picture.texture) {
      ReportOnce("picture " + key.path, SDL_GetError());
      picture = Picture{};
      picture.failed = true;
      return;
    }
    SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
  }
  pictureBytes_ += picture.bytes;
}

Painter::Picture* Painter::Raster(const std::string& path, int bucket) {
  PictureKey key{path, bucket};
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    it->second.used = frame_;
    return it->second.failed || gathering_ ? nullptr : &it->second;
  }
  // Another size of the same picture stands in while the one asked for is made on the worker:
  // one at most twice as large needs no other.
  Picture* best = nullptr;
  int bestBucket = 0;
  for (auto it = pictures_.lower_bound({path, 0}); it != pictures_.end() && it->first.path == path; ++it) {
    if (it->second.failed) continue;
    int b = it->first.bucket;
    bool better = !best || (bestBucket < bucket ? b > bestBucket : (b >= bucket && b < bestBucket));
    if (better) best = &it->second, bestBucket = b;
  }
  if (gathering_) {
    if (!best) Gather(key);
    return nullptr;
  }
  if (best) {
    best->used = frame_;
    if (bestBucket < bucket || bestBucket > 2 * bucket) rasteriser_->Request(path, bucket);
    return best;
  }
  // The first sight of a picture: made now, so that nothing shows up a frame late.
  RasterResult r = RasterisePicture(path, bucket, copyFormat_);
  if (!r.surface) ReportOnce("picture " + path, r.error);
  Install(key, r.surface, r.opaque);
  Picture& made = pictures_[key];
  return made.failed ? nullptr : &made;
}

SDL_Texture* Painter::TextureOf(Picture& picture) {
  if (!picture.texture && picture.surface) {
    picture.texture = SDL_CreateTextureFromSurface(renderer_, picture.surface);
    if (picture.texture) SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
  }
  return picture.texture;
}

SDL_Texture* Painter::PictureTexture(const std::string& path, SDL_FPoint sizePx) {
  Picture* picture = Raster(path, BucketFor(path, sizePx));
  SDL_Texture* texture = picture ? TextureOf(*picture) : nullptr;
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

bool Painter::IsOpaque(const std::string& path) const {
  auto it = pictures_.lower_bound({path, 0});
  return it != pictures_.end() && it->first.path == path && !it->second.failed && it->second.opaque;
}

void Painter::FinishRasterising() {
  rasteriser_->Finish();
  BeginFrame();
}

void Painter::BeginGathering() {
  gathering_ = true;
  gathered_.clear();
  gatheredTexts_.clear();
}

void Painter::Gather(const PictureKey& key) {
  if (std::find(gathered_.begin(), gathered_.end(), key) != gathered_.end()) return;
  gathered_.push_back(key);
  // Those already being made on the worker are waited for, after the rest; PNGs are read here
  // at the end, since SDL_image sets up its PNG reader on first use.
  if (key.bucket > 0 && !prefetched_.count(key)) {
    gatherWork_->Add(key);
  }
}

void Painter::RasteriseGathered() {
  gathering_ = false;
  std::vector<PictureKey> keys;
  keys.swap(gathered_);
  std::vector<GatheredText> texts;
  texts.swap(gatheredTexts_);
  // The frame's new texts are set while the workers make its pictures.
  for (const GatheredText& t : texts) TextTexture(t.text, t.size, t.align, t.color, t.outline, t.outlineColor);
  if (keys.empty()) return;
  std::vector<PictureKey> coming;
  for (const PictureKey& k : keys) {
    if (prefetched_.count(k)) {
      coming.push_back(k);
    } else if (k.bucket == 0) {
      RasterResult r = RasterisePicture(k.path, 0, copyFormat_);
      if (!r.surface) ReportOnce("picture " + k.path, r.error);
      Install(k, r.surface, r.opaque);
    }
  }
  for (auto& [key, made] : gatherWork_->Finish()) {
    if (!made.surface) ReportOnce("picture " + key.path, made.error);
    Install(key, made.surface, made.opaque);
  }
  if (coming.empty()) return;
  rasteriser_->Finish();
  TakeFinished();
  for (const PictureKey& k : coming) {
    if (pictures_.count(k)) continue;
    // The worker could not make it: made here, so that its failure is reported as any other.
    RasterResult r = RasterisePicture(k.path, k.bucket, copyFormat_);
    if (!r.surface) ReportOnce("picture " + k.path, r.error);
    Install(k, r.surface, r.opaque);
  }
}

void Painter::TakeFinished() {
  for (RasterResult& r : rasteriser_->Take()) {
    // A later request may have replaced the size a prefetch asked for: none of the picture waits.
    std::erase_if(prefetched_, [&](const PictureKey& k) { return k.path == r.path; });
    if (!r.surface) continue;  // the size that was there keeps standing in
    Install({r.path, r.bucket}, r.surface, r.opaque);
  }
}

void Painter::BeginFrame() {
  ++frame_;
  TakeFinished();
  Evict();
}

void Painter::Prefetch(const std::string& path, int w, int h) {
  if (std::this_thread::get_id() != thread_ || std::max(w, h) < kScreenSizedPicture || !EndsWithSvg(path)) return;
  const float big = 1e9f;
  PictureKey key{path, BucketFor(path, {big, big})};
  auto made = pictures_.lower_bound({path, 0});
  if (made != pictures_.end() && made->first.path == path) return;  // some size of it is there
  if (!prefetched_.insert(key).second) return;
  rasteriser_->Request(key.path, key.bucket, true);
}

void Painter::Evict() {
  // Copies at sizes no longer drawn (a zoom leaves one per frame) go after a second unused.
  constexpr std::uint64_t kStaleFrames = 60;
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->second.used + kStaleFrames < frame_) {
      SDL_DestroyTexture(it->second.texture);
      copyBytes_ -= it->second.bytes;
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
  // Then the least recently drawn until both fit; what the last frame drew stays.
  auto trim = [this](auto& cache, std::size_t& bytes, std::size_t budget, auto release) {
    while (bytes > budget) {
      auto oldest = cache.end();
      for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->second.bytes > 0 && it->second.used + 1 < frame_ &&
            (oldest == cache.end() || it->second.used < oldest->second.used))
          oldest = it;
      if (oldest == cache.end()) return;
      bytes -= oldest->second.bytes;
      release(oldest->second);
      cache.erase(oldest);
    }
  };
  trim(copies_, copyBytes_, copyBudget_, [](CopyEntry& c) { SDL_DestroyTexture(c.texture); });
  trim(pictures_, pictureBytes_, pictureBudget_, [](Picture& p) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.surface) SDL_FreeSurface(p.surface);
  });
}

namespace {

void Mirror(SDL_Surface* s, bool x, bool y) {
  auto* pixels = static_cast<Uint8*>(s->pixels);
  if (x) {
    for (int row = 0; row < s->h; ++row) {
      auto* p = reinterpret_cast<Uint32*>(pixels + row * s->pitch);
      std::reverse(p, p + s->w);
    }
  }
  if (y) {
    std::vector<Uint8> line(std::size_t(s->pitch));
    for (int top = 0, bottom = s->h - 1; top < bottom; ++top, --bottom) {
      std::memcpy(line.data(), pixels + top * s->pitch, line.size());
      std::memcpy(pixels + top * s->pitch, pixels + bottom * s->pitch, line.size());
      std::memcpy(pixels + bottom * s->pitch, line.data(), line.size());
    }
  }
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

// Draws `picture` from a copy at its on-screen size (or only makes the copy, unless `draw`); false
// leaves the draw to Copy (a turned picture far larger than the target).
bool Painter::DrawCopy(const std::string& path, const Picture& picture, SDL_FRect dest, double angleDeg, int flip,
                       SDL_Color tint, bool draw) {
  if (!picture.surface || picture.w <= 0 || picture.h <= 0) return false;
  const int w = std::max(1, int(std::lround(dest.w))), h = std::max(1, int(std::lround(dest.h)));
  const SDL_Rect placed{int(std::lround(dest.x)), int(std::lround(dest.y)), w, h};
  const SDL_Point target = TargetSize(renderer_);
  const bool turned = angleDeg != 0;
  SDL_Rect need{0, 0, w, h};  // the part of the picture (as shown) that must be in the copy
  SDL_Rect shown = placed;
  if (turned) {
    if (double(w) * double(h) > 4.0 * double(target.x) * double(target.y)) return false;
  } else {
    SDL_Rect area = DrawArea();
    if (!SDL_IntersectRect(&placed, &area, &shown)) return true;
    need = {shown.x - placed.x, shown.y - placed.y, shown.w, shown.h};
  }
  CopyKey key{path, w, h, flip};
  auto it = copies_.find(key);
  const bool stable = it != copies_.end();
  if (!stable || it->second.from != picture.surface || !Inside(need, it->second.crop)) {
    // A picture drawn at the same size as before, but panned beyond its copy, gets a margin of
    // a quarter screen around what shows, so that a slow pan rebuilds it seldom.
    SDL_Rect want = need;
    if (stable && !turned) {
      int mx = target.x / 4, my = target.y / 4;
      want = {need.x - mx, need.y - my, need.w + 2 * mx, need.h + 2 * my};
    }
    SDL_Rect whole{0, 0, w, h}, crop;
    if (!SDL_IntersectRect(&want, &whole, &crop)) return true;
    // The same part of the unmirrored picture, then the whole texels over it.
    const bool mx = flip & SDL_FLIP_HORIZONTAL, my = flip & SDL_FLIP_VERTICAL;
    int ux = mx ? w - crop.x - crop.w : crop.x, uy = my ? h - crop.y - crop.h : crop.y;
    const double sx = double(picture.w) / w, sy = double(picture.h) / h;
    int x0 = std::clamp(int(std::floor(ux * sx)), 0, picture.w - 1);
    int y0 = std::clamp(int(std::floor(uy * sy)), 0, picture.h - 1);
    int x1 = std::clamp(int(std::ceil((ux + crop.w) * sx)), x0 + 1, picture.w);
    int y1 = std::clamp(int(std::ceil((uy + crop.h) * sy)), y0 + 1, picture.h);
    SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
    // Where those texels land in the picture as drawn.
    int lx0 = int(std::lround(x0 / sx)), ly0 = int(std::lround(y0 / sy));
    int lx1 = std::max(lx0 + 1, int(std::lround(x1 / sx))), ly1 = std::max(ly0 + 1, int(std::lround(y1 / sy)));
    SDL_Rect got{mx ? w - lx1 : lx0, my ? h - ly1 : ly0, lx1 - lx0, ly1 - ly0};
    const Uint32 format = picture.opaque ? opaqueFormat_ : copyFormat_;
    SDL_SetSurfaceBlendMode(picture.surface, SDL_BLENDMODE_NONE);
    auto scaleInto = [&](SDL_Surface* into) {
      if (src.w == got.w && src.h == got.h)
        SDL_BlitSurface(picture.surface, &src, into, nullptr);
      else
        SDL_SoftStretchLinear(picture.surface, &src, into, nullptr);
      Mirror(into, mx, my);
    };
    SDL_Texture* texture = nullptr;
    std::size_t bytes = std::size_t(got.w) * std::size_t(got.h) * 4;
    if (format == picture.surface->format->format) {
      // Scaled straight into the texture's own pixels: no surface in between to copy from.
      texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, got.w, got.h);
      SDL_Surface* pixels = nullptr;
      if (texture && SDL_LockTextureToSurface(texture, nullptr, &pixels) == 0) {
        scaleInto(pixels);
        SDL_UnlockTexture(texture);
      } else if (texture) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
      }
    } else if (SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, got.w, got.h, 32, picture.surface->format->format)) {
      scaleInto(scaled);
      if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(scaled, format, 0)) {
        SDL_FreeSurface(scaled);
        scaled = converted;
      }
      texture = SDL_CreateTextureFromSurface(renderer_, scaled);
      SDL_FreeSurface(scaled);
    }
    if (!texture) return true;
    // A turned copy is still smoothed as it turns.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (stable) {
      SDL_DestroyTexture(it->second.texture);
      copyBytes_ -= it->second.bytes;
    }
    CopyEntry& entry = copies_[key];
    entry = CopyEntry{texture, got, picture.surface, bytes, frame_};
    copyBytes_ += bytes;
    it = copies_.find(key);
  }
  CopyEntry& copy = it->second;
  copy.used = frame_;
  if (!draw) return true;
  SDL_SetTextureColorMod(copy.texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(copy.texture, tint.a);
  SDL_SetTextureBlendMode(copy.texture, picture.opaque && tint.a == 255 && !turned ? SDL_BLENDMODE_NONE
                                                                                  : SDL_BLENDMODE_BLEND);
  if (turned) {
    // Turned about the whole picture's centre, which the copy holds whole.
    SDL_FRect at{float(placed.x + copy.crop.x), float(placed.y + copy.crop.y), float(copy.crop.w),
                 float(copy.crop.h)};
    SDL_FPoint centre{float(w) / 2 - float(copy.crop.x), float(h) / 2 - float(copy.crop.y)};
    SDL_RenderCopyExF(renderer_, copy.texture, nullptr, &at, angleDeg, &centre, SDL_FLIP_NONE);
    return true;
  }
  SDL_Rect from{need.x - copy.crop.x, need.y - copy.crop.y, need.w, need.h};
  SDL_RenderCopy(renderer_, copy.texture, &from, &shown);
  return true;
}

SDL_Rect Painter::DrawArea() const {
  SDL_Point size = TargetSize(renderer_);
  SDL_Rect whole{0, 0, size.x, size.y};
  if (!SDL_RenderIsClipEnabled(renderer_)) return whole;
  SDL_Rect clip, area{0, 0, 0, 0};
  SDL_RenderGetClipRect(renderer_, &clip);
  SDL_IntersectRect(&clip, &whole, &area);
  return area;
}

float Painter::LargestDraw() const {
  SDL_Point size = TargetSize(renderer_);
  return kLargestDrawInTargets * float(std::max({size.x, size.y, 1}));
}

bool Painter::Shows(SDL_FRect box) const {
  if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.w) || !std::isfinite(box.h)) return false;
  SDL_Rect area = DrawArea();
  if (area.w <= 0 || area.h <= 0) return false;
  return box.x < float(area.x + area.w) + kMargin && box.x + box.w > float(area.x) - kMargin &&
         box.y < float(area.y + area.h) + kMargin && box.y + box.h > float(area.y) - kMargin;
}

void Painter::DrawPicture(const std::string& path, SDL_FPoint centerPx, SDL_FPoint sizePx, float rotationDeg,
                          SDL_Color tint, bool flipX, bool flipY) {
  if (sizePx.x == 0 || sizePx.y == 0 || tint.a == 0) return;
  // A negative size is a mirrored picture, as a negative scale gives one.
  SDL_FPoint size{std::fabs(sizePx.x), std::fabs(sizePx.y)};
  if (sizePx.x < 0) flipX = !flipX;
  if (sizePx.y < 0) flipY = !flipY;
  SDL_FRect dest{centerPx.x - size.x / 2, centerPx.y - size.y / 2, size.x, size.y};
  // A picture out of sight is not even rasterised.
  if (!Shows(TurnedBounds(dest, rotationDeg))) return;
  const int bucket = BucketFor(path, size);
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (gathering_) {
    // While the workers make the frame's new pictures, the software renderer's copies of those
    // already made are made here.
    auto made = software_ ? pictures_.find({path, bucket}) : pictures_.end();
    if (made != pictures_.end() && !made->second.failed)
      DrawCopy(path, made->second, dest, rotationDeg, flip, tint, false);
    else
      Raster(path, bucket);
    return;
  }
  Picture* picture = Raster(path, bucket);
  if (!picture) return;
  if (software_ && DrawCopy(path, *picture, dest, rotationDeg, flip, tint)) return;
  SDL_Texture* texture = TextureOf(*picture);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_SetTextureBlendMode(texture, picture->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  Copy(texture, dest, rotationDeg, SDL_RendererFlip(flip));
}

void Painter::Copy(SDL_Texture* texture, SDL_FRect dest, double angleDeg, SDL_RendererFlip flip) {
  SDL_FRect bounds = TurnedBounds(dest, angleDeg);
  if (!Shows(bounds)) return;
  const float largest = LargestDraw();
  if (bounds.w <= largest && bounds.h <= largest) {
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dest, angleDeg, nullptr, flip);
    return;
  }
  int tw = 0, th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return;
  const bool mirrorX = flip & SDL_FLIP_HORIZONTAL, mirrorY = flip & SDL_FLIP_VERTICAL;
  // The part of the picture's own, unturned frame ((0, 0) at its top left) that the draw area
  // can show: the bounds of the area's corners turned back.
  const double a = angleDeg * kPi / 180, c = std::cos(a), s = std::sin(a);
  const double cx = dest.x + dest.w / 2.0, cy = dest.y + dest.h / 2.0;
  const SDL_Rect area = DrawArea();
  double lx0 = INFINITY, ly0 = INFINITY, lx1 = -INFINITY, ly1 = -INFINITY;
  for (double x : {area.x - kMargin, area.x + area.w + kMargin}) {
    for (double y : {area.y - kMargin, area.y + area.h + kMargin}) {
      double dx = x - cx, dy = y - cy;
      double lx = c * dx + s * dy + dest.w / 2.0, ly = -s * dx + c * dy + dest.h / 2.0;
      lx0 = std::min(lx0, lx), lx1 = std::max(lx1, lx), ly0 = std::min(ly0, ly), ly1 = std::max(ly1, ly);
    }
  }
  lx0 = std::max(lx0, 0.0), ly0 = std::max(ly0, 0.0);
  lx1 = std::min(lx1, double(dest.w)), ly1 = std::min(ly1, double(dest.h));
  if (lx0 >= lx1 || ly0 >= ly1) return;
  // Whole texels over that part, one more on each side so that filtering at the cut reads the
  // same neighbours as the whole picture would; then the exact place of those texels.
  struct Span {
    int first, last;
    double from, to;
  };
  auto texels = [](double lo, double hi, double size, int count, bool mirrored) {
    double t0 = lo / size * count, t1 = hi / size * count;
    if (mirrored) std::tie(t0, t1) = std::make_pair(count - t1, count - t0);
    Span span{std::max(0, int(std::floor(t0)) - 1), std::min(count, int(std::ceil(t1)) + 1), 0, 0};
    span.from = span.first * size / count, span.to = span.last * size / count;
    if (mirrored) std::tie(span.from, span.to) = std::make_pair(size - span.to, size - span.from);
    return span;
  };
  Span u = texels(lx0, lx1, dest.w, tw, mirrorX), v = texels(ly0, ly1, dest.h, th, mirrorY);
  SDL_Rect src{u.first, v.first, u.last - u.first, v.last - v.first};
  SDL_FRect part{float(dest.x + u.from), float(dest.y + v.from), float(u.to - u.from), float(v.to - v.from)};
  SDL_FRect partBounds = TurnedBounds(part, angleDeg);
  if (partBounds.w <= largest && partBounds.h <= largest) {
    // Turned about the whole picture's centre, as the whole picture would be.
    SDL_FPoint centre{float(cx - part.x), float(cy - part.y)};
    SDL_RenderCopyExF(renderer_, texture, &src, &part, angleDeg, &centre, flip);
    return;
  }
  // Texels larger than the bound (a tiny picture blown up beyond reason): its quad as
  // triangles, cut exactly to the area. Geometry takes its tint from the vertices.
  Uint8 r = 255, g = 255, b = 255, alpha = 255;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &alpha);
  SDL_Color tint{r, g, b, alpha};
  auto corner = [&](double lx, double ly) {
    double dx = lx - dest.w / 2.0, dy = ly - dest.h / 2.0;
    float tu = float(lx / dest.w), tv = float(ly / dest.h);
    return Vertex(float(cx + c * dx - s * dy), float(cy + s * dx + c * dy), tint, mirrorX ? 1 - tu : tu,
                  mirrorY ? 1 - tv : tv);
  };
  const SDL_Vertex quad[4] = {corner(0, 0), corner(dest.w, 0), corner(dest.w, dest.h), corner(0, dest.h)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  DrawTriangles(texture, quad, indices);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, alpha);
}

void Painter::DrawTriangles(SDL_Texture* texture, std::span<const SDL_Vertex> verts, std::span<const int> indices) {
  if (gathering_) return;
  if (verts.empty() || indices.size() < 3) return;
  SDL_FRect bounds = BoundsOf(verts);
  if (!Shows(bounds)) return;
  const float largest = LargestDraw();
  if (bounds.w <= largest && bounds.h <= largest) {
    SDL_RenderGeometry(renderer_, texture, verts.data(), int(verts.size()), indices.data(), int(indices.size()));
    return;
  }
  // Triangles out of sight are left out, and those larger than the bound are cut to the area.
  const SDL_Rect area = DrawArea();
  std::vector<SDL_Vertex> kept;
  std::vector<int> keptIndices;
  std::vector<SDL_Vertex> poly;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    poly.clear();
    for (std::size_t k = i; k < i + 3; ++k) {
      if (indices[k] < 0 || std::size_t(indices[k]) >= verts.size()) break;
      poly.push_back(verts[std::size_t(indices[k])]);
    }
    if (poly.size() < 3) continue;
    SDL_FRect box = BoundsOf(poly);
    if (!Shows(box)) continue;
    if (box.w > largest || box.h > largest) {
      CutPolygon(poly, true, area.x - kMargin, false);
      CutPolygon(poly, true, area.x + area.w + kMargin, true);
      CutPolygon(poly, false, area.y - kMargin, false);
      CutPolygon(poly, false, area.y + area.h + kMargin, true);
      if (poly.size() < 3) continue;
    }
    int base = int(kept.size());
    kept.insert(kept.end(), poly.begin(), poly.end());
    for (int k = 1; k + 1 < int(poly.size()); ++k) keptIndices.insert(keptIndices.end(), {base, base + k, base + k + 1});
  }
  if (keptIndices.empty()) return;
  SDL_RenderGeometry(renderer_, texture, kept.data(), int(kept.size()), keptIndices.data(), int(keptIndices.size()));
}

void Painter::DrawRawRGBA(const std::uint8_t* pixels, int w, int h, SDL_FRect dest) {
  if (gathering_) return;
  if (!pixels || w <= 0 || h <= 0) return;
  SDL_Texture*& texture = raw_[{w, h}];
  if (!texture) {
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture) {
      raw_.erase({w, h});
      ReportOnce("raw image texture", SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (raw_.size() > kRawTextureCapacity) {
      auto other = raw_.begin()->second == texture ? std::next(raw_.begin()) : raw_.begin();
      SDL_DestroyTexture(other->second);
      raw_.erase(other);
    }
  }
  SDL_UpdateTexture(texture, nullptr, pixels, w * 4);
  Copy(texture, dest, 0, SDL_FLIP_NONE);
}

void Painter::FillRect(SDL_FRect rect, SDL_Color color) {
  if (gathering_) return;
  if (!Shows(rect)) return;
  if (float largest = LargestDraw(); rect.w > largest || rect.h > largest) {
    SDL_Rect area = DrawArea();
    float x0 = std::max(rect.x, area.x - kMargin), y0 = std::max(rect.y, area.y - kMargin);
    float x1 = std::min(rect.x + rect.w, area.x + area.w + kMargin);
    float y1 = std::min(rect.y + rect.h, area.y + area.h + kMargin);
    rect = {x0, y0, x1 - x0, y1 - y0};
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &rect);
}

void Painter::FillRoundedRect(SDL_FRect rect, float radius, SDL_Color color) {
  if (rect.w <= 0 || rect.h <= 0) return;
  radius = std::clamp(radius, 0.f, std::min(rect.w, rect.h) / 2);
  if (radius < 0.5f) return FillRect(rect, color);
  int segments = std::clamp(int(radius / 3), 3, 16);
  std::vector<SDL_Vertex> verts;
  verts.push_back(Vertex(rect.x + rect.w / 2, rect.y + rect.h / 2, color));
  const SDL_FPoint corners[4] = {{rect.x + rect.w - radius, rect.y + radius},
                                 {rect.x + rect.w - radius, rect.y + rect.h - radius},
                                 {rect.x + radius, rect.y + rect.h - radius},
                                 {rect.x + radius, rect.y + radius}};
  for (int c = 0; c < 4; ++c) {
    // Each corner arc sweeps a quarter turn clockwise, starting at straight up for the top right.
    for (int s = 0; s <= segments; ++s) {
      float a = (c + float(s) / segments) * kPi / 2;
      verts.push_back(Vertex(corners[c].x + std::sin(a) * radius, corners[c].y - std::cos(a) * radius, color));
    }
  }
  std::vector<int> indices;
  int rim = int(verts.size()) - 1;
  for (int i = 0; i < rim; ++i) {
    indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % rim});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  DrawTriangles(nullptr, verts, indices);
}

void Painter::DrawLine(std::span<const SDL_FPoint> points, float widthPx, SDL_Color color) {
  std::vector<SDL_FPoint> pts;
  for (SDL_FPoint p : points) {
    if (pts.empty() || std::hypot(p.x - pts.back().x, p.y - pts.back().y) > 1e-4f) pts.push_back(p);
  }
  if (pts.size() < 2 || widthPx <= 0) return;
  float half = widthPx / 2;
  auto normalOf = [&](std::size_t i) {  // left normal of segment i -> i+1
    float dx = pts[i + 1].x - pts[i].x, dy = pts[i + 1].y - pts[i].y;
    float len = std::hypot(dx, dy);
    return SDL_FPoint{-dy / len, dx / len};
  };
  std::vector<SDL_Vertex> verts;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    SDL_FPoint offset;
    if (i == 0 || i + 1 == pts.size()) {
      SDL_FPoint n = normalOf(i == 0 ? 0 : i - 1);
      offset = {n.x * half, n.y * half};
    } else {
      SDL_FPoint n0 = normalOf(i - 1), n1 = normalOf(i);
      SDL_FPoint m{n0.x + n1.x, n0.y + n1.y};
      float mlen = std::hypot(m.x, m.y);
      if (mlen < 1e-3f) {  // the line turns straight back
        offset = {n0.x * half, n0.y * half};
      } else {
        m = {m.x / mlen, m.y / mlen};
        // Sharp corners would make endless spikes; cap the mitre at twice the width.
        float len = std::min(half / std::max(m.x * n0.x + m.y * n0.y, 1e-3f), half * 4);
        offset = {m.x * len, m.y * len};
      }
    }
    verts.push_back(Vertex(pts[i].x + offset.x, pts[i].y + offset.y, color));
    verts.push_back(Vertex(pts[i].x - offset.x, pts[i].y - offset.y, color));
  }
  std::vector<int> indices;
  for (int i = 0; i + 1 < int(pts.size()); ++i) {
    int a = 2 * i;
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  DrawTriangles(nullptr, verts, indices);
}

void Painter::DrawImageFilled(const std::string& path, SDL_FRect dest, SDL_Color color, float fillAmount,
                              FillMethod method) {
  fillAmount = std::clamp(fillAmount, 0.f, 1.f);
  if (fillAmount <= 0 || dest.w <= 0 || dest.h <= 0) return;
  SDL_Texture* texture = PictureTexture(path, {dest.w, dest.h});
  if (!texture) return;
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  auto at = [&](float x, float y) {  // a vertex at (x, y) inside dest, with matching UVs
    // SDL refuses the whole call when a texture coordinate strays outside 0..1 by a rounding.
    return Vertex(x, y, color, std::clamp((x - dest.x) / dest.w, 0.f, 1.f), std::clamp((y - dest.y) / dest.h, 0.f, 1.f));
  };
  if (method == FillMethod::Horizontal) {
    float right = dest.x + dest.w * fillAmount;
    verts = {at(dest.x, dest.y), at(right, dest.y), at(right, dest.y + dest.h), at(dest.x, dest.y + dest.h)};
    indices = {0, 1, 2, 0, 2, 3};
  } else {
    float hw = dest.w / 2, hh = dest.h / 2, cx = dest.x + hw, cy = dest.y + hh;
    float end = fillAmount * 2 * kPi;
    float corner = std::atan2(hw, hh);
    const float cornerAngles[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
    verts.push_back(at(cx, cy));
    verts.push_back(at(cx, dest.y));
    for (float a : cornerAngles) {
      if (a >= end) break;
      SDL_FPoint p = BoxEdgeAt(a, hw, hh);
      verts.push_back(at(cx + p.x, cy + p.y));
    }
    SDL_FPoint p = BoxEdgeAt(end, hw, hh);
    verts.push_back(at(cx + p.x, cy + p.y));
    for (int i = 1; i + 1 < int(verts.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  }
  DrawTriangles(texture, verts, indices);
}

void Painter::SetFontPath(std::string path) {
  if (path == fontPath_) return;
  fontPath_ = std::move(path);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  fontFiles_.clear();
  measured_.clear();
  for (auto& [key, entry] : textCache_) SDL_DestroyTexture(entry.texture);
  textCache_.clear();
  textLru_.clear();
  textBytes_ = 0;
  fontFailed_ = false;
}

TTF_Font* Painter::OpenFont(const std::string& path, int px) {
  // Each size is a font of its own; they all read the file's bytes from memory, read once,
  // rather than seeking through the file for every glyph.
  auto it = fontFiles_.find(path);
  if (it == fontFiles_.end()) {
    std::string bytes;
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
      Sint64 size = SDL_RWsize(file);
      if (size > 0 && size <= kLargestFontFile) {
        bytes.resize(std::size_t(size));
        if (SDL_RWread(file, bytes.data(), 1, bytes.size()) != bytes.size()) bytes.clear();
      }
      SDL_RWclose(file);
    }
    it = fontFiles_.emplace(path, std::move(bytes)).first;
  }
  // A file that could not be read whole is opened as before, so that its error is the usual one.
  if (it->second.empty()) return TTF_OpenFont(path.c_str(), px);
  SDL_RWops* memory = SDL_RWFromConstMem(it->second.data(), int(it->second.size()));
  return memory ? TTF_OpenFontRW(memory, 1, px) : nullptr;
}

TTF_Font* Painter::Font(int px, int outline) {
  if (fontFailed_ || px <= 0) return nullptr;
  auto key = std::make_pair(px, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = OpenFont(fontPath_, px);
  if (!font) {
    ReportOnce("font " + fontPath_, TTF_GetError());
    font = OpenFont(kFallbackFontPath, px);
    if (!font) {
      ReportOnce(std::string("font ") + kFallbackFontPath, TTF_GetError());
      fontFailed_ = true;
      return nullptr;
    }
  }
  if (outline > 0) TTF_SetFontOutline(font, outline);
  fonts_[key] = font;
  return font;
}

Painter::TextKey Painter::TextKeyOf(std::string_view text, int fontPx, TextAlign align, SDL_Color color, int outlinePx,
                                   SDL_Color outlineColor) {
  // Alignment only changes the picture of a text of several lines.
  int alignKey = text.find('\n') != std::string_view::npos ? int(align) : 0;
  return {std::string(text), fontPx, outlinePx, alignKey, Pack(color), outlinePx > 0 ? Pack(outlineColor) : 0};
}

const Painter::TextEntry* Painter::TextTexture(std::string_view text, int fontPx, TextAlign align, SDL_Color color,
                                               int outlinePx, SDL_Color outlineColor) {
  bool multiline = text.find('\n') != std::string_view::npos;
  TextKey key = TextKeyOf(text, fontPx, align, color, outlinePx, outlineColor);
  if (auto it = textCache_.find(key); it != textCache_.end()) {
    textLru_.splice(textLru_.begin(), textLru_, it->second.lru);
    return &it->second;
  }
  TTF_Font* font = Font(fontPx, 0);
  TTF_Font* outlineFont = outlinePx > 0 ? Font(fontPx, outlinePx) : nullptr;
  if (!font || (outlinePx > 0 && !outlineFont)) return nullptr;
  auto render = [&](TTF_Font* f, SDL_Color c) {
    if (multiline) {
      TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                 : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_LEFT);
    }
    return multiline ? TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(), c, 0)
                     : TTF_RenderUTF8_Blended(f, key.text.c_str(), c);
  };
  SDL_Surface* surface = render(font, color);
  if (!surface) return nullptr;
  if (outlineFont) {
    if (SDL_Surface* outlined = render(outlineFont, outlineColor)) {
      SDL_Rect at{outlinePx, outlinePx, surface->w, surface->h};
      SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(surface, nullptr, outlined, &at);
      SDL_FreeSurface(surface);
      surface = outlined;
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  TextEntry entry{texture, surface->w, surface->h, {}};
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  const std::size_t bytes = std::size_t(entry.w) * std::size_t(entry.h) * 4;
  while (!textLru_.empty() && (textCache_.size() >= kTextCacheCapacity || textBytes_ + bytes > kTextBudget)) {
    auto oldest = textCache_.find(textLru_.back());
    SDL_DestroyTexture(oldest->second.texture);
    textBytes_ -= std::size_t(oldest->second.w) * std::size_t(oldest->second.h) * 4;
    textCache_.erase(oldest);
    textLru_.pop_back();
  }
  textBytes_ += bytes;
  textLru_.push_front(key);
  entry.lru = textLru_.begin();
  return &textCache_.emplace(std::move(key), entry).first->second;
}

void Painter::DrawText(std::string_view text, int fontPx, SDL_FPoint destPoint, TextAlign align, SDL_Color color,
                       int outlinePx, SDL_Color outlineColor) {
  if (text.empty() || color.a == 0) return;
  outlinePx = std::max(outlinePx, 0);
  if (gathering_) {
    // A text never set before is set while the workers make the frame's new pictures.
    if (!textCache_.count(TextKeyOf(text, fontPx, align, color, outlinePx, outlineColor)))
      gatheredTexts_.push_back({std::string(text), fontPx, align, color, outlinePx, outlineColor});
    return;
  }
  const TextEntry* entry = TextTexture(text, fontPx, align, color, outlinePx, outlineColor);
  if (!entry) return;
  float x = destPoint.x;
  if (align == TextAlign::Center) x -= entry->w / 2.f;
  if (align == TextAlign::Right) x -= float(entry->w);
  SDL_FRect dest{std::round(x), std::round(destPoint.y), float(entry->w), float(entry->h)};
  Copy(entry->texture, dest, 0, SDL_FLIP_NONE);
}

SDL_Point Painter::MeasureText(std::string_view text, int fontPx, int outlinePx) {
  outlinePx = std::max(outlinePx, 0);
  // Texts are laid out again every frame (wrapping measures each word added to a line): each
  // is shaped once and then remembered.
  MeasureKey key{std::string(text), fontPx, outlinePx};
  if (auto it = measured_.find(key); it != measured_.end()) return it->second;
  TTF_Font* font = Font(fontPx, 0);
  if (!font) return {0, 0};
  std::vector<std::string_view> lines = Lines(text);
  int width = 0;
  for (std::string_view line : lines) {
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h) == 0) width = std::max(width, w);
  }
  int height = TTF_FontHeight(font) + int(lines.size() - 1) * TTF_FontLineSkip(font);
  SDL_Point size{width + 2 * outlinePx, height + 2 * outlinePx};
  if (measured_.size() >= kMeasureCapacity) measured_.clear();
  measured_.emplace(std::move(key), size);
  return size;
}

}  // namespace eng::sdl
