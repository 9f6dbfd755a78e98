/*
 * Breaks text into lines that fit a width and draws the result inside a box. DrawTextInBox wraps
 * first, measures the wrapped block, then turns the fractions of the place into an alignment and a
 * start point for the painter.
 */
#include "engine/sdl/TextLayout.h"

namespace eng::sdl {

std::string WrapText(Painter& painter, std::string_view text, int fontPx, int outlinePx, float maxWidthPx) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string line;
    std::size_t at = 0;
    // `<=` gives an empty paragraph, or the empty word after a trailing space, its own pass;
    // repeated spaces inside a line survive as empty words.
    while (at <= paragraph.size()) {
      std::size_t space = paragraph.find(' ', at);
      std::string_view word = paragraph.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      // An empty line takes its first word unmeasured, so an overlong word gets no blank line
      // before it.
      if (!line.empty() && float(painter.MeasureText(candidate, fontPx, outlinePx).x) > maxWidthPx) {
        out += line + "\n";
        line = std::string(word);
      } else {
        line = std::move(candidate);
      }
      if (space == std::string_view::npos) break;
      at = space + 1;
    }
    out += line;
    if (end == std::string_view::npos) break;
    out += "\n";
    start = end + 1;
  }
  return out;
}

void DrawTextInBox(Painter& painter, std::string_view text, int fontPx, SDL_FRect box, TextPlace place,
                   SDL_Color color, int outlinePx, SDL_Color outlineColor) {
  if (text.empty() || fontPx <= 0) return;
  std::string wrapped = box.w > 0 ? WrapText(painter, text, fontPx, outlinePx, box.w) : std::string(text);
  SDL_Point size = painter.MeasureText(wrapped, fontPx, outlinePx);
  TextAlign align = place.across < 0.25f ? TextAlign::Left : place.across > 0.75f ? TextAlign::Right : TextAlign::Center;
  float x = box.x + box.w * place.across;
  // `down` shares out the leftover height: text 40 high in a box 100 high at 0.5 starts 30 below
  // the top.
  float y = box.y + (box.h - float(size.y)) * place.down;
  painter.DrawText(wrapped, fontPx, {x, y}, align, color, outlinePx, outlineColor);
}

}  // namespace eng::sdl
