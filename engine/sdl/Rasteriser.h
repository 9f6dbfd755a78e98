#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::sdl {

// A picture file turned into pixels, in `format`; null when the file cannot be read. `opaque`
// when every pixel is fully opaque.
struct RasterResult {
  std::string path;
  int bucket = 0;  // the size asked for (a square an SVG is fitted into); 0: a PNG as it is
  SDL_Surface* surface = nullptr;
  bool opaque = false;
  std::string error;
};

// Reads and rasterises a picture (an SVG into a bucket x bucket square, keeping its shape). A
// large SVG is made in `bands` bands of rows side by side on as many threads (0: as many as its
// size and the cores make worth it), which join into the same pixels as one made whole.
RasterResult RasterisePicture(const std::string& path, int bucket, Uint32 format, int bands = 0);
// How many bands a w x h SVG raster is made in.
int BandsFor(int w, int h);

// One worker thread that rasterises pictures away from the frame loop. A newer request for a
// picture that still waits replaces the older one: only the latest size asked for is made.
class Rasteriser {
 public:
  explicit Rasteriser(Uint32 format);
  ~Rasteriser();
  Rasteriser(const Rasteriser&) = delete;
  Rasteriser& operator=(const Rasteriser&) = delete;

  // `awaited`: a frame will wait for it, so it is made on every core.
  void Request(const std::string& path, int bucket, bool awaited = false);
  // What is finished since the last call; the caller owns the surfaces.
  std::vector<RasterResult> Take();
  // Blocks until nothing waits or is being made.
  void Finish();

 private:
  struct Job {
    std::string path;
    int bucket;
    bool awaited;
  };
  void Run();

  Uint32 format_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::vector<RasterResult> done_;
  bool busy_ = false, stop_ = false;
  std::thread thread_;
};

}  // namespace eng::sdl
