/*
 * Registers the fields of a raw image and reads its UvRect from a JSON array, whose length is
 * checked before its four entries are indexed.
 */
#include "engine/ui/RawImage.h"

#include <nlohmann/json.hpp>

using eng::RawImage;
PE_COMPONENT(RawImage, eng::Graphic) {
  t.Field("texture", &RawImage::texture);
  t.Field("uvRect", &RawImage::uvRect);
}

namespace eng {

void FieldTraits<UvRect>::Load(UvRect& r, const nlohmann::json& j, FieldLoader&) {
  detail::Expect(j.is_array() && j.size() == 4, j, "[x, y, w, h]");
  r = {detail::Num(j[0]), detail::Num(j[1]), detail::Num(j[2]), detail::Num(j[3])};
}

}  // namespace eng
