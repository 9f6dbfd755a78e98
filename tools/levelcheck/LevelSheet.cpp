#include "tools/levelcheck/LevelSheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/render/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/Display.h"
#include "engine/sdl/SceneRenderer.h"
#include "tools/levelcheck/PlayStage.h"

namespace levelcheck {

namespace {

constexpr int kFrameWidth = 540, kFrameHeight = 960;
constexpr int kThumbWidth = 270, kThumbHeight = 480;
constexpr int kColumns = 5;
constexpr int kGap = 12;
constexpr int kDigitScale = 6;

// Level numbers in a 3 x 5 pixel font, so the sheet needs no font file.
constexpr const char* kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"}};

void Fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Rect rect{x, y, w, h};
  SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, r, g, b, 255));
}

void DrawNumber(SDL_Surface* s, int number, int x, int y) {
  std::string text = std::to_string(number);
  int w = int(text.size()) * 4 * kDigitScale + kDigitScale, h = 7 * kDigitScale;
  Fill(s, x, y, w, h, 20, 16, 40);
  for (size_t i = 0; i < text.size(); ++i)
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (kDigits[text[i] - '0'][row][col] == '#')
          Fill(s, x + kDigitScale + (int(i) * 4 + col) * kDigitScale, y + (row + 1) * kDigitScale, kDigitScale,
               kDigitScale, 255, 255, 255);
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

bool RenderLevelSheet(const Source& source, const std::vector<int>& levels, const std::string& file,
                      const Settle& settle, std::string& error) {
  if (levels.empty()) {
    error = "no levels to draw";
    return false;
  }
  int columns = std::min<int>(kColumns, int(levels.size()));
  int rows = (int(levels.size()) + columns - 1) / columns;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> sheet(SDL_CreateRGBSurfaceWithFormat(
      0, kGap + columns * (kThumbWidth + kGap), kGap + rows * (kThumbHeight + kGap), 32, SDL_PIXELFORMAT_RGBA32));
  if (!sheet) {
    error = std::string("cannot make the sheet: ") + SDL_GetError();
    return false;
  }
  Fill(sheet.get(), 0, 0, sheet->w, sheet->h, 48, 48, 56);

  std::unique_ptr<eng::sdl::OffscreenDisplay> display;
  try {
    display = std::make_unique<eng::sdl::OffscreenDisplay>(kFrameWidth, kFrameHeight);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
  eng::sdl::SceneRenderer renderer(display->renderer());
  const int savedWidth = eng::Screen::width, savedHeight = eng::Screen::height;
  SDL_Rect view = display->View();
  eng::Screen::width = view.w, eng::Screen::height = view.h;

  bool ok = true;
  for (size_t i = 0; i < levels.size() && ok; ++i) {
    PlayStage stage(levels[i]);
    try {
      eng::Runtime rt;
      LoadScene(rt, source);
      LevelPlayer player(rt, {}, settle);
      while (!player.finished() && rt.time().time < settle.maxSeconds + 5) {
        player.BeforeFrame();
        rt.Step();
        player.AfterFrame();
      }
      renderer.Draw(rt.world(), view);
      SDL_RenderFlush(display->renderer());
    } catch (const std::exception& e) {
      error = "level " + std::to_string(levels[i]) + ": " + e.what();
      ok = false;
      break;
    }
    SDL_Surface* frame = display->surface();
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    int x = kGap + int(i) % columns * (kThumbWidth + kGap), y = kGap + int(i) / columns * (kThumbHeight + kGap);
    SDL_Rect cell{x, y, kThumbWidth, kThumbHeight};
    if (SDL_SoftStretchLinear(frame, nullptr, sheet.get(), &cell) != 0) SDL_BlitScaled(frame, nullptr, sheet.get(), &cell);
    // Bottom left: the top of a frame holds the level's own buttons.
    DrawNumber(sheet.get(), levels[i], x + 8, y + kThumbHeight - 7 * kDigitScale - 8);
  }
  eng::Screen::width = savedWidth, eng::Screen::height = savedHeight;
  if (!ok) return false;

  // The frames are opaque; what the renderer leaves in alpha is not part of the picture.
  auto* px = static_cast<Uint8*>(sheet->pixels);
  for (int y = 0; y < sheet->h; ++y)
    for (int x = 0; x < sheet->w; ++x) px[y * sheet->pitch + x * 4 + 3] = 255;
  if (IMG_SavePNG(sheet.get(), file.c_str()) != 0) {
    error = "cannot write " + file + ": " + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace levelcheck
