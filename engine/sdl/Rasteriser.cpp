/*
 * Loads picture files into SDL surfaces, either on the caller's thread or on a worker fed from a
 * queue. An SVG whose root has a plain size may be cut into bands of rows, each rendered from a
 * copy of its text with a narrower view box and copied into one shared surface; if a band fails,
 * the picture is rendered whole instead. The worker's queue, results and flags are shared under
 * one mutex, which is released while a picture is being made.
 */
#include "engine/sdl/Rasteriser.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Cores.h"

namespace eng::sdl {

namespace {

// Each pixel is read as one 32-bit value, so a surface with an alpha mask needs four bytes per
// pixel. One that would have to be locked is reported as not opaque instead of being read.
bool AllOpaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  if (SDL_MUSTLOCK(s)) return false;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & s->format->Amask) != s->format->Amask) return false;
  }
  return true;
}

// The root element of an SVG as far as its size goes: the place of its start tag's attributes,
// its width and height in pixels and its view box.
struct SvgRoot {
  std::size_t attrsBegin = 0, attrsEnd = 0;
  float width = 0, height = 0;
  float box[4] = {0, 0, 0, 0};
  bool hasBox = false;
};

// strtof has to consume the whole text, so "120" and "120px" both give 120 while "50%" and "10mm"
// stop early and are refused. Zero, negative, infinite and NaN values are refused too, since the
// size is later a divisor.
std::optional<float> PlainLength(std::string_view v) {
  if (v.ends_with("px")) v.remove_suffix(2);
  std::string text(v);
  char* end = nullptr;
  float f = std::strtof(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !(f > 0) || !std::isfinite(f)) return std::nullopt;
  return f;
}

// Only a root whose size is plain numbers (no units, no percentages, no alignment of its own) is
// banded; anything else is rasterised whole as before.
std::optional<SvgRoot> ReadRoot(std::string_view text) {
  std::size_t at = 0;
  while ((at = text.find("<svg", at)) != std::string_view::npos) {
    if (at + 4 < text.size() && std::isspace(static_cast<unsigned char>(text[at + 4]))) break;
    at += 4;
  }
  if (at == std::string_view::npos) return std::nullopt;
  SvgRoot root;
  root.attrsBegin = at + 4;
  bool widthSeen = false, heightSeen = false;
  std::size_t i = root.attrsBegin;
  while (true) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) return std::nullopt;
    if (text[i] == '>' || text[i] == '/') break;
    std::size_t nameBegin = i;
    while (i < text.size() && text[i] != '=' && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '>')
      ++i;
    std::string_view name = text.substr(nameBegin, i - nameBegin);
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || text[i] != '=') return std::nullopt;
    ++i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
    char quote = text[i++];
    std::size_t valueEnd = text.find(quote, i);
    if (valueEnd == std::string_view::npos) return std::nullopt;
    std::string_view value = text.substr(i, valueEnd - i);
    i = valueEnd + 1;
    if (name == "width" || name == "height") {
      std::optional<float> len = PlainLength(value);
      if (!len) return std::nullopt;
      (name == "width" ? root.width : root.height) = *len;
      (name == "width" ? widthSeen : heightSeen) = true;
    } else if (name == "viewBox") {
      std::string numbers(value);
      std::replace(numbers.begin(), numbers.end(), ',', ' ');
      if (std::sscanf(numbers.c_str(), "%f %f %f %f", &root.box[0], &root.box[1], &root.box[2], &root.box[3]) != 4 ||
          !(root.box[2] > 0) || !(root.box[3] > 0))
        return std::nullopt;
      root.hasBox = true;
    } else if (name == "preserveAspectRatio") {
      return std::nullopt;
    }
  }
  // attrsEnd rests on the closing '>' or '/', so the text from there on can follow new attributes
  // unchanged.
  root.attrsEnd = i;
  if (!widthSeen || !heightSeen) return std::nullopt;
  // Without a view box one user unit is one pixel, so the box is the plain size starting at 0, 0.
  if (!root.hasBox) {
    root.box[2] = root.width, root.box[3] = root.height;
  }
  return root;
}

// The start tag's attributes with width, height and view box taken out, so that new ones can go in.
std::string OtherAttributes(std::string_view attrs) {
  std::string out;
  std::size_t i = 0;
  while (i < attrs.size()) {
    // nameBegin takes in the white space before the name, so a kept attribute brings its own
    // separator along.
    std::size_t nameBegin = i;
    while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
    std::size_t nameStart = i;
    while (i < attrs.size() && attrs[i] != '=' && !std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
    std::string_view name = attrs.substr(nameStart, i - nameStart);
    std::size_t quoteAt = attrs.find_first_of("\"'", i);
    if (quoteAt == std::string_view::npos) break;
    std::size_t valueEnd = attrs.find(attrs[quoteAt], quoteAt + 1);
    if (valueEnd == std::string_view::npos) break;
    i = valueEnd + 1;
    if (name != "width" && name != "height" && name != "viewBox") out.append(attrs.substr(nameBegin, i - nameBegin));
  }
  return out;
}

SDL_Surface* RasteriseSvgText(const std::string& text, int w, int h) {
  // The stream reads straight from `text`, which has to stay alive until the stream is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return s;
}

// Rows [y0, y1) of the picture as rasterised whole at `scale` into `full`: the same picture, its
// view box cut down to those rows, so the bands join without a seam. False when the band does
// not come out at least as large as its place.
bool RasteriseBand(std::string_view text, const SvgRoot& root, float scale, int y0, int y1, SDL_Surface* full) {
  // For a 100 x 100 root with view box 0 0 50 50 at scale 2, rows 50 to 100 become height 25 and
  // view box 0 12.5 50 12.5. Fitting that into 200 x 50 pixels gives scale 2 again, which is what
  // makes the bands line up.
  const float boxPerPixel = root.box[3] / root.height;
  const float rows = float(y1 - y0);
  char attrs[256];
  std::snprintf(attrs, sizeof attrs, " width=\"%.9g\" height=\"%.9g\" viewBox=\"%.9g %.9g %.9g %.9g\"",
                double(root.width), double(rows / scale), double(root.box[0]),
                double(root.box[1] + float(y0) / scale * boxPerPixel), double(root.box[2]),
                double(rows / scale * boxPerPixel));
  std::string band;
  band.reserve(text.size() + sizeof attrs);
  band.append(text.substr(0, root.attrsBegin));
  band.append(attrs);
  band.append(OtherAttributes(text.substr(root.attrsBegin, root.attrsEnd - root.attrsBegin)));
  band.append(text.substr(root.attrsEnd));
  SDL_Surface* made = RasteriseSvgText(band, full->w, y1 - y0);
  if (!made) return false;
  bool fits = made->w >= full->w && made->h >= y1 - y0;
  if (fits) {
    SDL_Surface* rgba = made->format->format == full->format->format ? made : SDL_ConvertSurfaceFormat(made, full->format->format, 0);
    fits = rgba != nullptr;
    if (rgba) {
      // Bands write to separate rows of `full`, so several threads can copy into it without a
      // lock.
      for (int y = 0; y < y1 - y0; ++y)
        std::memcpy(static_cast<Uint8*>(full->pixels) + std::size_t(y0 + y) * std::size_t(full->pitch),
                    static_cast<const Uint8*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch),
                    std::size_t(full->w) * 4);
      if (rgba != made) SDL_FreeSurface(rgba);
    }
  }
  SDL_FreeSurface(made);
  return fits;
}

SDL_Surface* ReadSvgAtBucket(const std::string& path, int bucket, int bands) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SDL_SetError("cannot open %s", path.c_str());
    return nullptr;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<SvgRoot> root = ReadRoot(text);
  // The size the picture would take whole, as SDL_image works it out.
  float scale = 0;
  int w = 0, h = 0;
  if (root) {
    scale = std::min(float(bucket) / root->width, float(bucket) / root->height);
    w = int(std::ceil(root->width * scale)), h = int(std::ceil(root->height * scale));
  }
  if (bands == 0) bands = BandsFor(w, h);
  // No band may be empty, so there are at most as many as rows. A root that was not understood
  // leaves h at 0 and so leads to the whole render below.
  bands = std::min(bands, h);
  if (!root || bands <= 1) return RasteriseSvgText(text, bucket, bucket);
  SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!full) return nullptr;
  std::vector<std::future<bool>> others;
  // Neighbours compute their shared edge with the same formula, so no row is lost: 100 rows in 3
  // bands give 0-33, 33-66 and 66-100. The tasks borrow locals by reference, so they must end
  // before this function returns.
  for (int b = 1; b < bands; ++b)
    others.push_back(std::async(std::launch::async, [&, b] {
      return RasteriseBand(text, *root, scale, h * b / bands, h * (b + 1) / bands, full);
    }));
  bool whole = RasteriseBand(text, *root, scale, 0, h / bands, full);
  // get() stands first so that each future is waited for even after a band has failed; `full` may
  // be freed only when no thread writes to it.
  for (auto& o : others) whole = o.get() && whole;
  if (whole) return full;
  SDL_FreeSurface(full);
  return RasteriseSvgText(text, bucket, bucket);
}

}  // namespace

int BandsFor(int w, int h) {
  // A band of fewer rows than this costs more in setting up than it saves.
  constexpr long long kPixelsPerBand = 24 * 1024;
  if (w <= 0 || h <= 0) return 1;
  // 512 x 512 is 262144 pixels: 10 bands by area and 16 by height, so with 8 usable cores the
  // answer is 8. The clamp keeps small pictures at one band.
  long long byArea = (long long)w * h / kPixelsPerBand;
  long long cores = UsableCores();
  return int(std::clamp<long long>(std::min({byArea, cores, (long long)h / 32}), 1, 16));
}

RasterResult RasterisePicture(const std::string& path, int bucket, Uint32 format, int bands) {
  RasterResult r{path, bucket, nullptr, false, {}};
  SDL_Surface* loaded = bucket > 0 ? ReadSvgAtBucket(path, bucket, bands) : IMG_Load(path.c_str());
  if (!loaded) {
    r.error = SDL_GetError();
    return r;
  }
  SDL_Surface* converted = loaded->format->format == format ? loaded : SDL_ConvertSurfaceFormat(loaded, format, 0);
  // Freed before the result is checked, so the loaded surface is released when the conversion
  // fails as well.
  if (converted != loaded) SDL_FreeSurface(loaded);
  if (!converted) {
    r.error = SDL_GetError();
    return r;
  }
  r.surface = converted;
  r.opaque = AllOpaque(converted);
  return r;
}

// thread_ is the last member declared, so the mutex, queue and flags exist before Run can touch
// them.
Rasteriser::Rasteriser(Uint32 format) : format_(format), thread_([this] { Run(); }) {}

// A picture being made is finished before the join returns; jobs still waiting are dropped, and
// surfaces nobody took are freed here.
Rasteriser::~Rasteriser() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  for (RasterResult& r : done_)
    if (r.surface) SDL_FreeSurface(r.surface);
}

void Rasteriser::Request(const std::string& path, int bucket, bool awaited) {
  {
    std::lock_guard lock(mutex_);
    // Matching by path alone lets a new bucket replace the old one without losing its place in the
    // queue. A picture already being made has left the queue, so asking for it again adds a second
    // job.
    auto same = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.path == path; });
    if (same != jobs_.end())
      *same = {path, bucket, awaited || same->awaited};
    else
      jobs_.push_back({path, bucket, awaited});
  }
  wake_.notify_one();
}

std::vector<RasterResult> Rasteriser::Take() {
  std::lock_guard lock(mutex_);
  std::vector<RasterResult> out;
  out.swap(done_);
  return out;
}

void Rasteriser::Finish() {
  std::unique_lock lock(mutex_);
  // Both conditions count: during the last job the queue is already empty, but its result is not
  // stored yet.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void Rasteriser::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    Job job = jobs_.front();
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    // What no frame waits for is made on this one thread, leaving the other cores to the game.
    RasterResult r = RasterisePicture(job.path, job.bucket, format_, job.awaited ? 0 : 1);
    lock.lock();
    busy_ = false;
    // The result is stored before the idle signal, under the same lock, so a Take after Finish
    // finds it.
    done_.push_back(std::move(r));
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace eng::sdl
