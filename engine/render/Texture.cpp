/*
 * Builds texture descriptions from content pictures, other files, raw pixels or part of another
 * texture, and reads them from scene fields. Only the size is read from a picture file here, not
 * its pixels.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace eng {

std::shared_ptr<Texture> Texture::FromPicture(const std::string& name) {
  Sprite s = Sprite::Named(name);
  auto t = std::make_shared<Texture>();
  t->picture = s.picture;
  t->size = s.size;
  return t;
}

std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& file) {
  auto t = std::make_shared<Texture>();
  t->file = file;
  // An unreadable file does not throw; it leaves the size 0 x 0, which makes readable() false.
  t->size = PictureFileSize(file).value_or(PixelSize{});
  return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  auto t = std::make_shared<Texture>();
  t->SetPixels(width, height, std::move(rgba));
  return t;
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  // Checked before anything is assigned, so a rejected call leaves the old size, pixels and
  // version.
  if (width < 0 || height < 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4)
    throw std::invalid_argument("texture pixels: expected " + std::to_string(width) + " x " +
                                std::to_string(height) + " RGBA values");
  size = {width, height};
  pixels = std::move(rgba);
  ++version_;
}

std::shared_ptr<Texture> Texture::Region(std::shared_ptr<const Texture> source, PixelRect rect) {
  auto t = std::make_shared<Texture>();
  if (source) {
    int x0 = std::clamp(rect.x, 0, source->size.width), y0 = std::clamp(rect.y, 0, source->size.height);
    // The far edge is clamped from x0 up, so the width is never negative. In a 100 x 50 source,
    // {90, 40, 20, 20} becomes {90, 40, 10, 10}.
    int x1 = std::clamp(rect.x + rect.w, x0, source->size.width);
    int y1 = std::clamp(rect.y + rect.h, y0, source->size.height);
    t->region = {x0, y0, x1 - x0, y1 - y0};
    t->size = {x1 - x0, y1 - y0};
  }
  // Moved last because the clamping above still reads the source's size.
  t->source = std::move(source);
  return t;
}

}  // namespace eng

namespace eng {

void FieldTraits<std::shared_ptr<Texture>>::Load(std::shared_ptr<Texture>& t,
                                                 const nlohmann::json& j, FieldLoader&) {
  if (j.is_null()) {
    t.reset();
    return;
  }
  detail::Expect(j.is_string(), j, "a picture name or null");
  t = Texture::FromPicture(j.get<std::string>());
}

}  // namespace eng
