/*
 * Registers a label's fields on top of those of Graphic and maps the nine alignment names of a
 * scene file to TextAnchor values.
 */
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

namespace eng {

void FieldTraits<TextAnchor>::Load(TextAnchor& v, const nlohmann::json& j, FieldLoader&) {
  using A = TextAnchor;
  LoadNamed(v, j,
            {{A::UpperLeft, "UpperLeft"}, {A::UpperCenter, "UpperCenter"}, {A::UpperRight, "UpperRight"},
             {A::MiddleLeft, "MiddleLeft"}, {A::MiddleCenter, "MiddleCenter"},
             {A::MiddleRight, "MiddleRight"}, {A::LowerLeft, "LowerLeft"},
             {A::LowerCenter, "LowerCenter"}, {A::LowerRight, "LowerRight"}});
}

}  // namespace eng

using eng::Text;
// The constructor turns raycastTarget off, so a label on a button is passed over by UiRaycast
// unless its data sets the field.
PE_COMPONENT(Text, eng::Graphic) {
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("outline", &Text::outline);
  t.Field("outlineColor", &Text::outlineColor);
  t.Field("outlineWidth", &Text::outlineWidth);
}
