#include "engine/sdl/Rasteriser.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>

namespace eng::sdl {

namespace {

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

}  // namespace

RasterResult RasterisePicture(const std::string& path, int bucket, Uint32 format) {
  RasterResult r{path, bucket, nullptr, false, {}};
  SDL_Surface* loaded = nullptr;
  if (bucket > 0) {
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
      loaded = IMG_LoadSizedSVG_RW(rw, bucket, bucket);
      SDL_RWclose(rw);
    }
  } else {
    loaded = IMG_Load(path.c_str());
  }
  if (!loaded) {
    r.error = SDL_GetError();
    return r;
  }
  SDL_Surface* converted = loaded->format->format == format ? loaded : SDL_ConvertSurfaceFormat(loaded, format, 0);
  if (converted != loaded) SDL_FreeSurface(loaded);
  if (!converted) {
    r.error = SDL_GetError();
    return r;
  }
  r.surface = converted;
  r.opaque = AllOpaque(converted);
  return r;
}

Rasteriser::Rasteriser(Uint32 format) : format_(format), thread_([this] { Run(); }) {}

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

void Rasteriser::Request(const std::string& path, int bucket) {
  {
    std::lock_guard lock(mutex_);
    auto same = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.path == path; });
    if (same != jobs_.end())
      same->bucket = bucket;
    else
      jobs_.push_back({path, bucket});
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
    RasterResult r = RasterisePicture(job.path, job.bucket, format_);
    lock.lock();
    busy_ = false;
    done_.push_back(std::move(r));
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace eng::sdl
