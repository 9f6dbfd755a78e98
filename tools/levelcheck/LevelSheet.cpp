/*
 * Draws a contact sheet of levels as a PNG, with a bar plot of their scores below when reports are
 * given. Each level is loaded into its own runtime, run without planned moves until the player
 * finishes or time runs out, rendered offscreen and shrunk into a grid cell that is stamped with
 * its number and score. The levels share one display and renderer, and the global screen size is
 * changed for the whole loop and put back after it.
 */
#include "tools/levelcheck/LevelSheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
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
constexpr int kPlotHeight = 300;
constexpr double kPlotTop = 10.0;  // the score at the top of the plot; higher scores are clipped

// Level numbers and scores in a 3 x 5 pixel font, so the sheet needs no font file.
constexpr const char* kDigits[11][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"}, {"...", "...", "...", "...", ".#."}};

struct Rgb {
  Uint8 r, g, b;
};

void Fill(SDL_Surface* s, int x, int y, int w, int h, Rgb c) {
  SDL_Rect rect{x, y, w, h};
  SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
}

// A glyph takes three columns plus a gap, and the plate one more column at the left: "12" at scale
// 6 is 2 * 4 * 6 + 6 = 54 pixels wide.
int TextWidth(const std::string& text, int scale) { return int(text.size()) * 4 * scale + scale; }

// Digits and points on a dark plate, `scale` pixels to a font pixel.
void DrawText(SDL_Surface* s, const std::string& text, int x, int y, int scale, Rgb plate) {
  // Seven font rows: five for the glyph and a margin of one above and below.
  Fill(s, x, y, TextWidth(text, scale), 7 * scale, plate);
  for (size_t i = 0; i < text.size(); ++i) {
    // A character that maps outside the table, such as '-' (-3), is skipped but still takes up its
    // width.
    int glyph = text[i] == '.' ? 10 : text[i] - '0';
    if (glyph < 0 || glyph > 10) continue;
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (kDigits[glyph][row][col] == '#')
          Fill(s, x + scale + (int(i) * 4 + col) * scale, y + (row + 1) * scale, scale, scale, {255, 255, 255});
  }
}

std::string Score(double v) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Easy levels green, the hardest red.
Rgb ScoreColour(double score) {
  if (score < 3) return {46, 160, 67};
  if (score < 5) return {196, 160, 0};
  if (score < 7) return {224, 110, 20};
  return {200, 40, 40};
}

// One bar per level, its height the level's score, the level's number under it.
void DrawPlot(SDL_Surface* s, int top, const std::vector<int>& levels, const std::vector<const LevelReport*>& found) {
  // Needs at least one level, because the width is divided by their number. The baseline leaves 40
  // pixels at the bottom for the level numbers.
  const int left = kGap, width = s->w - 2 * kGap, baseline = top + kPlotHeight - 40;
  Fill(s, left, top, width, kPlotHeight - 12, {34, 34, 42});
  for (int mark = 2; mark <= int(kPlotTop); mark += 2) {
    // The full scale of 10 spans 300 - 100 = 200 pixels, so the line for score 4 lies 80 pixels
    // above the baseline. Bars use the same scale.
    int y = baseline - int(mark / kPlotTop * (kPlotHeight - 100));
    Fill(s, left, y, width, 1, {70, 70, 84});
  }
  Fill(s, left, baseline, width, 2, {160, 160, 170});
  const int slot = width / int(levels.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    int x = left + int(i) * slot;
    std::string number = std::to_string(levels[i]);
    DrawText(s, number, x + (slot - TextWidth(number, 3)) / 2, baseline + 6, 3, {34, 34, 42});
    const LevelReport* r = found[i];
    // A level without a report or without a win keeps its slot and number but gets no bar.
    if (!r || !r->solvable()) continue;
    double score = std::min(r->difficulty(), kPlotTop);
    // A score of 7.5 gives 150 pixels, and a score near zero still shows as 2. A score of 12 is
    // drawn as 10, though its label reads 12.0.
    int h = std::max(2, int(score / kPlotTop * (kPlotHeight - 100)));
    int barWidth = std::max(2, slot * 2 / 3);
    Fill(s, x + (slot - barWidth) / 2, baseline - h, barWidth, h, ScoreColour(score));
    std::string label = Score(r->difficulty());
    // The label is dropped when it would run into the next slot: "7.5" needs 3 * 4 * 2 + 2 = 26
    // pixels.
    if (TextWidth(label, 2) <= slot) DrawText(s, label, x + (slot - TextWidth(label, 2)) / 2, baseline - h - 18, 2, {34, 34, 42});
  }
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

bool RenderLevelSheet(const Source& source, const std::vector<int>& levels, const std::string& file,
                      const Settle& settle, std::string& error, const std::vector<LevelReport>& reports) {
  if (levels.empty()) {
    error = "no levels to draw";
    return false;
  }
  int columns = std::min<int>(kColumns, int(levels.size()));
  // Rounds up, so that a part-filled last row gets its space: 7 levels in 5 columns make (7 + 4) /
  // 5 = 2 rows.
  int rows = (int(levels.size()) + columns - 1) / columns;
  std::vector<const LevelReport*> found;
  for (int level : levels) {
    auto it = std::find_if(reports.begin(), reports.end(), [&](const LevelReport& r) { return r.level == level; });
    // Runs parallel to levels, with nullptr where a level has no report. The pointers lead into
    // the caller's reports.
    found.push_back(it == reports.end() ? nullptr : &*it);
  }
  const int gridHeight = kGap + rows * (kThumbHeight + kGap);
  const int plotHeight = reports.empty() ? 0 : kPlotHeight;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> sheet(SDL_CreateRGBSurfaceWithFormat(
      0, kGap + columns * (kThumbWidth + kGap), gridHeight + plotHeight, 32, SDL_PIXELFORMAT_RGBA32));
  if (!sheet) {
    error = std::string("cannot make the sheet: ") + SDL_GetError();
    return false;
  }
  Fill(sheet.get(), 0, 0, sheet->w, sheet->h, {48, 48, 56});

  std::unique_ptr<eng::sdl::OffscreenDisplay> display;
  try {
    display = std::make_unique<eng::sdl::OffscreenDisplay>(kFrameWidth, kFrameHeight);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
  eng::sdl::SceneRenderer renderer(display->renderer());
  // Kept so that the caller's screen size can be restored once the levels are drawn.
  const int savedWidth = eng::Screen::width, savedHeight = eng::Screen::height;
  SDL_Rect view = display->View();
  eng::Screen::width = view.w, eng::Screen::height = view.h;

  // A failing level clears this and leaves the loop instead of returning, so that the screen size
  // is still restored below.
  bool ok = true;
  for (size_t i = 0; i < levels.size() && ok; ++i) {
    PlayStage stage(levels[i]);
    try {
      eng::Runtime rt;
      LoadScene(rt, source);
      LevelPlayer player(rt, {}, settle);
      // The cap is in game time: a maxSeconds of 5 stops the loop at 10 seconds. A level that
      // reaches it is drawn as it stands, without an error.
      while (!player.finished() && rt.time().time < settle.maxSeconds + 5) {
        player.BeforeFrame();
        rt.Step();
        player.AfterFrame();
      }
      renderer.Draw(rt.world(), view);
      // SDL may hold draw commands back in a batch; they have to reach the surface before its
      // pixels are copied below.
      SDL_RenderFlush(display->renderer());
    } catch (const std::exception& e) {
      error = "level " + std::to_string(levels[i]) + ": " + e.what();
      ok = false;
      break;
    }
    SDL_Surface* frame = display->surface();
    // Without this the fallback blit would mix the frame with the sheet's background wherever its
    // alpha is below 255.
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    // Index 7 in 5 columns is column 2, row 1: x = 12 + 2 * 282 = 576, y = 12 + 492 = 504.
    int x = kGap + int(i) % columns * (kThumbWidth + kGap), y = kGap + int(i) / columns * (kThumbHeight + kGap);
    SDL_Rect cell{x, y, kThumbWidth, kThumbHeight};
    // The linear stretch gives the smoother picture; when SDL reports that it failed, the ordinary
    // scaled blit fills the cell.
    if (SDL_SoftStretchLinear(frame, nullptr, sheet.get(), &cell) != 0) SDL_BlitScaled(frame, nullptr, sheet.get(), &cell);
    // Bottom left: the top of a frame holds the level's own buttons.
    DrawText(sheet.get(), std::to_string(levels[i]), x + 8, y + kThumbHeight - 7 * kDigitScale - 8, kDigitScale,
             {20, 16, 40});
    if (const LevelReport* r = found[i]; r && r->solvable()) {
      std::string score = Score(r->difficulty());
      // Beside the number: the bottom right of a frame holds the skip button.
      int after = x + 8 + TextWidth(std::to_string(levels[i]), kDigitScale) + 6;
      DrawText(sheet.get(), score, after, y + kThumbHeight - 7 * kDigitScale - 8, kDigitScale,
               ScoreColour(r->difficulty()));
    }
  }
  if (ok && plotHeight > 0) DrawPlot(sheet.get(), gridHeight, levels, found);
  eng::Screen::width = savedWidth, eng::Screen::height = savedHeight;
  if (!ok) return false;

  // The frames are opaque; what the renderer leaves in alpha is not part of the picture.
  auto* px = static_cast<Uint8*>(sheet->pixels);
  // RGBA32 puts alpha in the fourth byte of a pixel on any byte order. Rows are stepped by pitch,
  // since SDL may pad them beyond w * 4 bytes.
  for (int y = 0; y < sheet->h; ++y)
    for (int x = 0; x < sheet->w; ++x) px[y * sheet->pitch + x * 4 + 3] = 255;
  if (IMG_SavePNG(sheet.get(), file.c_str()) != 0) {
    error = "cannot write " + file + ": " + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace levelcheck
