#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Picture.h"

namespace eng {

// A rectangle of pixels, x to the right and y down from the top-left corner of a texture.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// What a material or a raw image draws: a content picture, a picture file outside the content
// (a downloaded one), pixels made while the game runs, or a region of another texture (the
// frames of a flip-book). The front end loads and caches the picture; headless runs only carry
// the description.
class Texture {
 public:
  std::string picture;          // content picture name
  std::filesystem::path file;   // a picture file elsewhere
  PixelSize size;               // pixels; 0 x 0 when unknown
  std::vector<std::uint8_t> pixels;  // RGBA, R first, top row first; only for made textures
  std::shared_ptr<const Texture> source;  // set for a region of another texture
  PixelRect region;

  static std::shared_ptr<Texture> FromPicture(const std::string& name);  // FieldError if missing
  static std::shared_ptr<Texture> FromFile(const std::filesystem::path& file);
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // A tile of `source`; the rectangle is clipped to it.
  static std::shared_ptr<Texture> Region(std::shared_ptr<const Texture> source, PixelRect rect);

  // Whether its pixel size is known, so it can be sliced into tiles.
  bool readable() const { return size.width > 0 && size.height > 0; }
  // Bumped whenever `pixels` change, so the front end uploads them again.
  int version() const { return version_; }
  void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

 private:
  int version_ = 0;
};

}  // namespace eng

namespace eng {

// In a scene file a texture is a content picture: "ui/panel", or null.
template <>
struct FieldTraits<std::shared_ptr<Texture>> : PlainCopy<std::shared_ptr<Texture>> {
  static const char* Name() { return "texture"; }
  static void Load(std::shared_ptr<Texture>& t, const nlohmann::json& j, FieldLoader&);
};

}  // namespace eng
