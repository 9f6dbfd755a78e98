#pragma once

#include <string>

#include "engine/core/EnumField.h"
#include "engine/ui/Graphic.h"

namespace eng {

// Where a text sits in its box.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// A label in the game's rounded font; sizes are canvas pixels.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 44;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool outline = false;
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 3;  // canvas pixels

  Text() { raycastTarget = false; }
};

template <>
struct FieldTraits<TextAnchor> : NamedEnum<TextAnchor> {
  static void Load(TextAnchor& v, const nlohmann::json& j, FieldLoader&);
};

}  // namespace eng
