#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/FieldTypes.h"

namespace eng {

// The content folder of the current world (its scene manager's), else the game's own.
std::filesystem::path ContentRoot();

struct PixelSize {
  int width = 0, height = 0;
  constexpr bool operator==(const PixelSize&) const = default;
};

// A picture is named by its path under content/pictures without the extension ("pieces/pin_bar");
// the file is an SVG or a PNG. Empty when there is no such picture.
std::filesystem::path PictureFile(const std::string& name);
// The picture's size in pixels as its file declares it (SVG width/height or viewBox, PNG header).
std::optional<PixelSize> PictureSize(const std::string& name);
// The same for any picture file (a downloaded one); empty when the size cannot be read, and then
// `why`, when given, says what is wrong with the file.
std::optional<PixelSize> PictureFileSize(const std::filesystem::path& file, std::string* why = nullptr);

// Told of every picture file a scene names as it loads, with its size (the painter starts making
// the large ones then, on its worker, while the rest of the scene loads). Listeners are called on
// the loading thread and must be quick; the id removes one.
using PictureNamedListener = std::function<void(const std::filesystem::path& file, PixelSize size)>;
int AddPictureNamedListener(PictureNamedListener listener);
void RemovePictureNamedListener(int id);

// What a sprite renderer or an image shows: a content picture. Empty shows nothing.
struct Sprite {
  std::string picture;
  PixelSize size;  // of the picture file

  Sprite() = default;
  // Throws FieldError when the picture does not exist or its file is damaged.
  static Sprite Named(const std::string& picture);
  bool empty() const { return picture.empty(); }
  // Width over height; 1 when unknown.
  float aspect() const { return size.height > 0 ? float(size.width) / float(size.height) : 1.f; }
  bool operator==(const Sprite& o) const { return picture == o.picture; }
};

// In a file: "pieces/pin_bar" or null. A missing or damaged picture fails the load.
template <>
struct FieldTraits<Sprite> : PlainCopy<Sprite> {
  static const char* Name() { return "sprite"; }
  static void Load(Sprite& s, const nlohmann::json& j, FieldLoader&);
};

}  // namespace eng
