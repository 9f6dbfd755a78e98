#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace eng {

// The part of a texture shown, in 0..1 of its width and height from the bottom left.
struct UvRect {
  float x = 0, y = 0, w = 1, h = 1;
  constexpr bool operator==(const UvRect&) const = default;
};

// A texture on the canvas: a downloaded picture, pixels made while running, a video frame.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  UvRect uvRect;
};

// [x, y, w, h] in a file.
template <>
struct FieldTraits<UvRect> : PlainCopy<UvRect> {
  static const char* Name() { return "uv rectangle"; }
  static void Load(UvRect& r, const nlohmann::json& j, FieldLoader&);
};

}  // namespace eng
