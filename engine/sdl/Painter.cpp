#include "engine/sdl/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

}  // namespace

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
  if (TTF_Init() != 0) ReportOnce("SDL_ttf", TTF_GetError());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Painter::~Painter() {
  for (auto& [key, texture] : pictures_)
    if (texture) SDL_DestroyTexture(texture);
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
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderClear(renderer_);
}

int Painter::SvgSizeBucket(float sizePx) {
  // Powers of two and the halfway steps between them: at most 1.5x the pixels needed, and a
  // picture that changes size a little (a punch-scale) stays on one texture.
  int needed = std::max(1, int(std::ceil(sizePx)));
  int bucket = 16;
  while (bucket < needed && bucket < 4096) {
    int half = bucket + bucket / 2;
    if (half >= needed) return half;
    bucket *= 2;
  }
  return bucket;
}

SDL_Texture* Painter::LoadPicture(const std::string& path, int bucket) {
  auto key = std::make_pair(path, bucket);
  if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  if (bucket > 0) {
    SDL_Surface* surface = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
      surface = IMG_LoadSizedSVG_RW(rw, bucket, bucket);
      SDL_RWclose(rw);
    }
    if (surface) {
      texture = SDL_CreateTextureFromSurface(renderer_, surface);
      SDL_FreeSurface(surface);
    }
  } else {
    texture = IMG_LoadTexture(renderer_, path.c_str());
  }
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  } else {
    ReportOnce("picture " + path, SDL_GetError());
  }
  pictures_[key] = texture;
  return texture;
}

SDL_Texture* Painter::PictureTexture(const std::string& path, SDL_FPoint sizePx) {
  int bucket = EndsWithSvg(path) ? SvgSizeBucket(std::max(std::fabs(sizePx.x), std::fabs(sizePx.y))) : 0;
  return LoadPicture(path, bucket);
}

void Painter::DrawPicture(const std::string& path, SDL_FPoint centerPx, SDL_FPoint sizePx, float rotationDeg,
                          SDL_Color tint, bool flipX, bool flipY) {
  if (sizePx.x == 0 || sizePx.y == 0 || tint.a == 0) return;
  SDL_Texture* texture = PictureTexture(path, sizePx);
  if (!texture) return;
  // A negative size is a mirrored picture, as a negative scale gives one.
  if (sizePx.x < 0) flipX = !flipX, sizePx.x = -sizePx.x;
  if (sizePx.y < 0) flipY = !flipY, sizePx.y = -sizePx.y;
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_FRect dest{centerPx.x - sizePx.x / 2, centerPx.y - sizePx.y / 2, sizePx.x, sizePx.y};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_Rect src{0, 0, 0, 0};
  if (rotationDeg == 0 && ClipToOutput(texture, dest, src, flipX, flipY)) {
    if (src.w > 0 && src.h > 0)
      SDL_RenderCopyExF(renderer_, texture, &src, &dest, 0, nullptr, SDL_RendererFlip(flip));
    return;
  }
  SDL_RenderCopyExF(renderer_, texture, nullptr, &dest, rotationDeg, nullptr, SDL_RendererFlip(flip));
}

// A picture many times the size of the target (a backdrop under a close camera) is cut to the
// part that shows: the software renderer cannot copy one that large. The cut follows whole
// texture pixels, so the part drawn lands exactly where the whole picture would have put it.
bool Painter::ClipToOutput(SDL_Texture* texture, SDL_FRect& dest, SDL_Rect& src, bool flipX, bool flipY) const {
  constexpr float kLargest = 4;  // times the target's size
  int outW = 0, outH = 0, texW = 0, texH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) return false;
  if (dest.w <= kLargest * float(outW) && dest.h <= kLargest * float(outH)) return false;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH) != 0 || texW <= 0 || texH <= 0) return false;
  const float perTexelX = dest.w / float(texW), perTexelY = dest.h / float(texH);
  // The visible span in texels of the unflipped picture, widened to whole texels.
  auto span = [](float from, float to, float perTexel, int texels, bool flipped, int& first, int& count) {
    int a = std::clamp(int(std::floor(from / perTexel)), 0, texels);
    int b = std::clamp(int(std::ceil(to / perTexel)), 0, texels);
    count = std::max(0, b - a);
    first = flipped ? texels - b : a;
    return a;
  };
  int firstX = 0, firstY = 0;
  const int drawnX = span(-dest.x, float(outW) - dest.x, perTexelX, texW, flipX, firstX, src.w);
  const int drawnY = span(-dest.y, float(outH) - dest.y, perTexelY, texH, flipY, firstY, src.h);
  src.x = firstX, src.y = firstY;
  dest = {dest.x + float(drawnX) * perTexelX, dest.y + float(drawnY) * perTexelY, float(src.w) * perTexelX,
          float(src.h) * perTexelY};
  return true;
}

void Painter::DrawRawRGBA(const std::uint8_t* pixels, int w, int h, SDL_FRect dest) {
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
  SDL_RenderCopyF(renderer_, texture, nullptr, &dest);
}

void Painter::FillRect(SDL_FRect rect, SDL_Color color) {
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
  SDL_RenderGeometry(renderer_, nullptr, verts.data(), int(verts.size()), indices.data(), int(indices.size()));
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
  SDL_RenderGeometry(renderer_, nullptr, verts.data(), int(verts.size()), indices.data(), int(indices.size()));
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
  SDL_RenderGeometry(renderer_, texture, verts.data(), int(verts.size()), indices.data(), int(indices.size()));
}

void Painter::SetFontPath(std::string path) {
  if (path == fontPath_) return;
  fontPath_ = std::move(path);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  for (auto& [key, entry] : textCache_) SDL_DestroyTexture(entry.texture);
  textCache_.clear();
  textLru_.clear();
  fontFailed_ = false;
}

TTF_Font* Painter::Font(int px, int outline) {
  if (fontFailed_ || px <= 0) return nullptr;
  auto key = std::make_pair(px, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), px);
  if (!font) {
    ReportOnce("font " + fontPath_, TTF_GetError());
    font = TTF_OpenFont(kFallbackFontPath, px);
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

const Painter::TextEntry* Painter::TextTexture(std::string_view text, int fontPx, TextAlign align, SDL_Color color,
                                               int outlinePx, SDL_Color outlineColor) {
  bool multiline = text.find('\n') != std::string_view::npos;
  // Alignment only changes the picture of a text of several lines.
  int alignKey = multiline ? int(align) : 0;
  TextKey key{std::string(text), fontPx, outlinePx, alignKey, Pack(color), outlinePx > 0 ? Pack(outlineColor) : 0};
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
  if (textCache_.size() >= kTextCacheCapacity) {
    auto oldest = textCache_.find(textLru_.back());
    SDL_DestroyTexture(oldest->second.texture);
    textCache_.erase(oldest);
    textLru_.pop_back();
  }
  textLru_.push_front(key);
  entry.lru = textLru_.begin();
  return &textCache_.emplace(std::move(key), entry).first->second;
}

void Painter::DrawText(std::string_view text, int fontPx, SDL_FPoint destPoint, TextAlign align, SDL_Color color,
                       int outlinePx, SDL_Color outlineColor) {
  if (text.empty() || color.a == 0) return;
  outlinePx = std::max(outlinePx, 0);
  const TextEntry* entry = TextTexture(text, fontPx, align, color, outlinePx, outlineColor);
  if (!entry) return;
  float x = destPoint.x;
  if (align == TextAlign::Center) x -= entry->w / 2.f;
  if (align == TextAlign::Right) x -= float(entry->w);
  SDL_FRect dest{std::round(x), std::round(destPoint.y), float(entry->w), float(entry->h)};
  SDL_RenderCopyF(renderer_, entry->texture, nullptr, &dest);
}

SDL_Point Painter::MeasureText(std::string_view text, int fontPx, int outlinePx) {
  TTF_Font* font = Font(fontPx, 0);
  if (!font) return {0, 0};
  outlinePx = std::max(outlinePx, 0);
  std::vector<std::string_view> lines = Lines(text);
  int width = 0;
  for (std::string_view line : lines) {
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h) == 0) width = std::max(width, w);
  }
  int height = TTF_FontHeight(font) + int(lines.size() - 1) * TTF_FontLineSkip(font);
  return {width + 2 * outlinePx, height + 2 * outlinePx};
}

}  // namespace eng::sdl
